#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/EventHandlers.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PointerEventData.h"
#include "engine/Raycaster.h"

namespace engine {

// Sends the frame's pointer samples to the objects under the pointer: down, up, click,
// enter, exit, begin drag, drag, drop and end drag. The hit is the first result of the
// raycasters in order (the UI raycaster first, then those added, such as a 2D collider
// raycaster), so a popup's overlay blocks the world behind it.
//
// One press, frame by frame (touch semantics):
//   down:  raycast; enter to each object of the hit's parent chain that gains hover;
//          pointerPress = the nearest handler of down (else of click) from the hit up;
//          pointerDrag = the nearest drag handler from the hit up, chosen now.
//   move:  raycast; exit to objects that lost hover, enter to those that gained it;
//          once the pointer is `dragThreshold` from the press point: begin drag, then a
//          drag on this and every later move.
//   up:    up to pointerPress; click to it when it is still the click handler under the
//          pointer and no drag happened; drop to the drop handler under the pointer and
//          end drag to pointerDrag when dragging; then exit to every hovered object.
class EventSystem {
public:
    // Installs the dispatch into the frame loop, with the UI raycaster first. Safe to call
    // more than once.
    static void Install();
    static bool IsInstalled();

    // Raycasters after the UI one, asked in the order added.
    static void AddRaycaster(std::shared_ptr<Raycaster> raycaster);
    static void RemoveRaycaster(const Raycaster* raycaster);

    // Every hit at the point, in dispatch order (UI first, each raycaster's nearest first).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // The UI raycaster's hits only.
    static bool IsPointerOverUI(Vector2 screenPosition);

    // The dispatch itself: the frame's samples in order.
    static void Dispatch();
    static void ProcessSample(const PointerSample& sample);

    // Distance (reference units) a pressed pointer moves before a drag begins.
    static float dragThreshold();
    static void SetDragThreshold(float units);

    // The state of a pointer (null when it was never seen).
    static const PointerEventData* PointerData(int pointerId = 0);

    // The nearest object from `start` up the parent chain (self included) with an enabled
    // component implementing H, on an active object.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* go = start; go; go = go->parent()) {
            if (HasHandler<H>(go)) {
                return go;
            }
        }
        return nullptr;
    }
    template <class H>
    static bool HasHandler(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) {
            return false;
        }
        for (auto* c : go->GetComponents<Component>()) {
            if (dynamic_cast<H*>(c) && c->enabled()) {
                return true;
            }
        }
        return false;
    }

    // Calls `call` on every enabled H of `target` (an active object); false when none.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& call) {
        if (!target || !target->activeInHierarchy()) {
            return false;
        }
        bool any = false;
        for (auto* c : target->GetComponents<Component>()) {
            auto* handler = dynamic_cast<H*>(c);
            if (handler && c->enabled() && !c->IsDestroyRequested() && target->activeInHierarchy()) {
                any = true;
                Guard(c, [&] { call(*handler); });
            }
        }
        return any;
    }
    // Execute on the nearest handler from `start` up; returns the object that handled.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) {
            Execute<H>(target, call);
        }
        return target;
    }

    // Forgets every pointer's state (raycasters stay).
    static void Reset();

private:
    static void Guard(Component* c, const std::function<void()>& call);
};

} // namespace engine
