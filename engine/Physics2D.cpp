/*
 * Finds the box colliders under a world point and orders them front to back. OverlapPointAll walks
 * the roots of every loaded scene, records a hit for each enabled collider holding the point, has
 * SortingOf fill in layer and order, then sorts. Nothing is kept between calls, so each one
 * repeats the whole walk.
 */
#include "engine/Physics2D.h"

#include <algorithm>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"

namespace engine {
namespace {

// Tries a sprite renderer on the object, then one below it, then the nearest enabled sorting group
// on the object or its ancestors. With none of these, both outputs are 0.
void SortingOf(const GameObject& object, int& layerRank, int& order) {
    SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer) {
        renderer = object.GetComponentInChildren<SpriteRenderer>();
    }
    if (renderer) {
        layerRank = renderer->effectiveLayerRank();
        order = renderer->effectiveOrder();
        return;
    }
    SortingGroup* group = nullptr;
    for (const GameObject* go = &object; go && !group; go = go->parent()) {
        if (auto* g = go->GetComponent<SortingGroup>(); g && g->enabled()) {
            group = g;
        }
    }
    layerRank = group ? group->sortingLayerRank() : 0;
    order = group ? group->sortingOrder : 0;
}

} // namespace

GameObject& RaycastHit2D::gameObject() const {
    // Needs a collider; a default-made hit holds null.
    return collider->gameObject();
}

std::vector<RaycastHit2D> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    float cameraZ = Camera::MainView().position.z;
    std::vector<RaycastHit2D> hits;
    for (Scene* scene : SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            root->VisitHierarchy(false, [&](const GameObject& go) {
                for (BoxCollider2D* collider : go.GetComponents<BoxCollider2D>()) {
                    if (!collider->enabled() || !collider->OverlapPoint(worldPoint)) {
                        continue;
                    }
                    RaycastHit2D hit;
                    // A plain pointer that does not keep the collider alive, so a hit should not
                    // be stored beyond its object's life.
                    hit.collider = collider;
                    hit.point = worldPoint;
                    // With the camera at z -10, an object at z 0 gets 10 and one at z 2 gets 12,
                    // so the first sorts in front.
                    hit.distance = go.transform().position().z - cameraZ;
                    SortingOf(go, hit.sortingLayerRank, hit.sortingOrder);
                    hits.push_back(hit);
                }
            });
        }
    }
    // Hierarchy order reversed first, so that the stable sort leaves later objects in
    // front among equals.
    std::reverse(hits.begin(), hits.end());
    // Layer outranks order and order outranks distance: layer 1 with order 0 comes before layer 0
    // with order 99, however far away it is.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.sortingLayerRank != b.sortingLayerRank) {
            return a.sortingLayerRank > b.sortingLayerRank;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        return a.distance < b.distance;
    });
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    auto hits = OverlapPointAll(worldPoint);
    return hits.empty() ? nullptr : hits.front().collider;
}

} // namespace engine
