/*
 * Tests a screen point against the enabled masks on an object and its ancestors, failing at the
 * first rectangle that does not contain it.
 */
#include "engine/RectMask2D.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

bool RectMask2D::PassesMasks(const GameObject& object, Vector2 screenPoint) {
    for (const GameObject* go = &object; go; go = go->parent()) {
        auto* mask = go->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) {
            continue;
        }
        auto* rt = go->GetComponent<RectTransform>();
        // A mask without a RectTransform clips nothing.
        if (rt && !rt->screenRect().Contains(screenPoint)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
