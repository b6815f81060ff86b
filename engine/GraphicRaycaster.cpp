/*
 * Finds the graphics under a screen point by walking the canvas draw order backwards, so what is
 * drawn last is reported first.
 */
#include "engine/GraphicRaycaster.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"

namespace engine {

void GraphicRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    auto batches = Canvas::CollectDrawOrder();
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        for (auto g = b->graphics.rbegin(); g != b->graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->ContainsScreenPoint(screenPosition) ||
                !CanvasGroup::BlocksRaycasts(graphic->gameObject())) {
                continue;
            }
            // Every graphic under the point is appended, not just the top one, and entries already
            // in the list stay.
            RaycastResult hit;
            hit.gameObject = &graphic->gameObject();
            hit.module = this;
            hit.sortingOrder = b->canvas->sortingOrder;
            hit.screenPosition = screenPosition;
            // Holds the screen point itself, without conversion through a camera.
            hit.worldPosition = Vector3(screenPosition);
            results.push_back(hit);
        }
    }
}

} // namespace engine
