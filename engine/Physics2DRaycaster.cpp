/*
 * Feeds collider hits to the event system. Raycast turns a screen position into a world point and
 * appends one result per collider under it, front first; Install registers one shared raycaster.
 */
#include "engine/Physics2DRaycaster.h"

#include <memory>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Physics2D.h"

namespace engine {

void Physics2DRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    Vector3 world = Camera::MainView().ScreenToWorldPoint(screenPosition);
    for (const RaycastHit2D& hit : Physics2D::OverlapPointAll(world.xy())) {
        RaycastResult result;
        result.gameObject = &hit.gameObject();
        result.module = this;
        result.distance = hit.distance;
        result.sortingOrder = hit.sortingOrder;
        result.screenPosition = screenPosition;
        // x and y are the tested point, z is that of the object hit.
        result.worldPosition = {hit.point.x, hit.point.y, hit.gameObject().transform().position().z};
        results.push_back(result);
    }
}

void Physics2DRaycaster::Install() {
    // Weak, so it does not keep the raycaster alive: further calls do nothing while it exists, and
    // once its last owner lets go the next call makes a new one.
    static std::weak_ptr<Physics2DRaycaster> installed;
    if (installed.lock()) {
        return;
    }
    auto raycaster = std::make_shared<Physics2DRaycaster>();
    installed = raycaster;
    EventSystem::AddRaycaster(raycaster);
}

} // namespace engine
