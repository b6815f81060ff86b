/*
 * Builds the draw list for the loaded scenes by walking each object tree depth first and grouping
 * graphics under their nearest enabled canvas.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {
void Collect(GameObject& go, int current, std::vector<Canvas::Batch>& batches) {
    // An inactive object hides its whole subtree, since the children are not visited.
    if (!go.activeSelf()) {
        return;
    }
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        batches.push_back({canvas, {}});
        // An index, not a reference: nested canvases push into `batches` and may reallocate it.
        current = static_cast<int>(batches.size()) - 1;
    }
    if (current >= 0) {
        for (auto* graphic : go.GetComponents<Graphic>()) {
            if (graphic->enabled() && !graphic->isWorldSpace()) {
                batches[current].graphics.push_back(graphic);
            }
        }
    }
    for (auto& child : go.children()) {
        Collect(*child, current, batches);
    }
}
} // namespace

std::vector<Canvas::Batch> Canvas::CollectDrawOrder() {
    std::vector<Batch> batches;
    for (Scene* scene : SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            Collect(*root, -1, batches);
        }
    }
    // Stable, so canvases with equal sortingOrder keep the order of the walk.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return batches;
}

} // namespace engine
