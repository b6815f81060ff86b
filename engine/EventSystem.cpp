/*
 * Turns pointer samples into handler calls. Dispatch feeds each sample to ProcessSample, which
 * looks up the record of that pointer and runs Press, Move or Release on it. Each of these
 * raycasts, updates the hover first or last, and finds its targets by walking up from the hit. The
 * records persist between samples, so what Press stores decides what Move and Release may send.
 */
#include "engine/EventSystem.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/GraphicRaycaster.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
struct EventSystemState {
    bool installed = false;
    std::shared_ptr<Raycaster> ui = std::make_shared<GraphicRaycaster>();
    std::vector<std::shared_ptr<Raycaster>> raycasters;
    // Keyed by pointer id. A std::map keeps references to its records valid while others are
    // added.
    std::map<int, PointerEventData> pointers;
    float dragThreshold = 10;
};
EventSystemState& S() {
    static EventSystemState state;
    return state;
}

// Passes over results that are no longer valid, and clears `out` when none is left, so no old hit
// lingers.
GameObject* FirstHit(const std::vector<RaycastResult>& hits, RaycastResult& out) {
    for (auto& h : hits) {
        if (h.isValid()) {
            out = h;
            return h.gameObject.get();
        }
    }
    out = {};
    return nullptr;
}

bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* of) {
    for (const GameObject* go = of; go; go = go->parent()) {
        if (go == ancestor) {
            return true;
        }
    }
    return false;
}

// Works on a copy and empties the list first, because handlers receive `data` and may change it.
// pointerEnter is reset last, so exit handlers can still read it.
void ExitAll(PointerEventData& data) {
    auto hovered = data.hovered;
    data.hovered.clear();
    for (auto& h : hovered) {
        EventSystem::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    }
    data.pointerEnter.reset();
}

// Sends exits and enters only for the part of the parent chain that differs. Moving from child A
// to child B of one panel exits A and enters B, while the panel stays hovered.
void HandleHover(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.get();
    if (!newEnter || !oldEnter) {
        ExitAll(data);
        if (!newEnter) {
            return;
        }
    }
    if (oldEnter == newEnter) {
        return;
    }
    // Stays null when the two objects share no ancestor; both walks then run up to the root.
    GameObject* common = nullptr;
    for (GameObject* go = oldEnter; go; go = go->parent()) {
        if (IsSelfOrAncestor(go, newEnter)) {
            common = go;
            break;
        }
    }
    if (oldEnter) {
        for (GameObject* go = oldEnter; go && go != common; go = go->parent()) {
            // Removed before its exit call, along with references that have gone empty.
            std::erase_if(data.hovered, [go](const Ref<GameObject>& r) { return r.get() == go || !r; });
            EventSystem::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
    }
    data.pointerEnter = newEnter;
    std::vector<Ref<GameObject>> entered;
    for (GameObject* go = newEnter; go && go != common; go = go->parent()) {
        entered.emplace_back(go);
    }
    // Innermost objects go in front, so the list keeps the child-to-parent order in which ExitAll
    // sends exits.
    data.hovered.insert(data.hovered.begin(), entered.begin(), entered.end());
    for (auto& r : entered) {
        EventSystem::Execute<IPointerEnterHandler>(r.get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    }
}

// Hover is brought up to date before the down event, so an object gets its enter before its down.
void Press(PointerEventData& data, Vector2 position) {
    data.position = position;
    data.delta = {};
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.pressed = true;
    RaycastResult hit;
    GameObject* current = FirstHit(EventSystem::RaycastAll(position), hit);
    data.pointerCurrentRaycast = hit;
    HandleHover(data, current);
    data.pointerPressRaycast = hit;
    data.rawPointerPress = current;
    GameObject* pressTarget = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler in the chain, the nearest click handler becomes the press target, so
    // a click-only object still works.
    if (!pressTarget) {
        pressTarget = EventSystem::GetEventHandler<IPointerClickHandler>(current);
    }
    data.pointerPress = pressTarget;
    data.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(current);
}

void Move(PointerEventData& data, Vector2 position) {
    // Must come before the position is overwritten, or the delta would be zero.
    data.delta = position - data.position;
    data.position = position;
    RaycastResult hit;
    GameObject* current = FirstHit(EventSystem::RaycastAll(position), hit);
    data.pointerCurrentRaycast = hit;
    HandleHover(data, current);
    if (!data.pressed || !data.pointerDrag) {
        return;
    }
    // Measured from the press point, not from the last sample: with a threshold of 10, moves to 6
    // and then 12 units away begin the drag on the second. Clicking is then off for the rest of
    // the press, even if the pointer comes back.
    if (!data.dragging && (position - data.pressPosition).Length() >= S().dragThreshold) {
        data.dragging = true;
        data.eligibleForClick = false;
        EventSystem::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // Not an else: the move that begins a drag also sends its first OnDrag.
    if (data.dragging) {
        EventSystem::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void Release(PointerEventData& data, Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    RaycastResult hit;
    GameObject* current = FirstHit(EventSystem::RaycastAll(position), hit);
    data.pointerCurrentRaycast = hit;
    if (data.pressed) {
        GameObject* press = data.pointerPress.get();
        EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Looked up after the up event, so a press target that its own up handler disabled is no
        // longer found and gets no click.
        GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(current);
        if (press && press == clickHandler && data.eligibleForClick && !data.dragging) {
            ++data.clickCount;
            EventSystem::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (data.dragging) {
            // Drop comes before end drag, and `dragging` is still true during both.
            EventSystem::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
            EventSystem::Execute<IEndDragHandler>(data.pointerDrag.get(),
                                                  [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    // The press state is cleared only after the handlers have read it. The exits that follow leave
    // nothing hovered until the next sample.
    data.pressed = false;
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.dragging = false;
    data.pointerDrag.reset();
    ExitAll(data);
}
} // namespace

void EventSystem::Install() {
    S().installed = true;
    Runtime::SetInputDispatcher([] { Dispatch(); });
}

bool EventSystem::IsInstalled() { return S().installed; }

void EventSystem::AddRaycaster(std::shared_ptr<Raycaster> raycaster) {
    // Null is dropped here because RaycastAll calls each entry without a check.
    if (raycaster) {
        S().raycasters.push_back(std::move(raycaster));
    }
}

void EventSystem::RemoveRaycaster(const Raycaster* raycaster) {
    std::erase_if(S().raycasters, [raycaster](const std::shared_ptr<Raycaster>& r) { return r.get() == raycaster; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> results;
    S().ui->Raycast(screenPosition, results);
    // Iterates over a copy, so a raycaster may add or remove others while it runs, and the shared
    // pointers keep them alive.
    auto raycasters = S().raycasters;
    for (auto& r : raycasters) {
        r->Raycast(screenPosition, results);
    }
    return results;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPosition) {
    std::vector<RaycastResult> results;
    S().ui->Raycast(screenPosition, results);
    return !results.empty();
}

void EventSystem::Dispatch() {
    auto samples = Input::PointerSamples();
    for (auto& sample : samples) {
        ProcessSample(sample);
    }
}

void EventSystem::ProcessSample(const PointerSample& sample) {
    // The first sample of an unknown id creates its record.
    PointerEventData& data = S().pointers[sample.pointerId];
    data.pointerId = sample.pointerId;
    switch (sample.phase) {
    case PointerPhase::Down:
        // Released at its last position, so the delta is zero and the usual up, click and drop
        // rules apply.
        if (data.pressed) {
            // A press without its release (a lost window focus): finish the old one first.
            Release(data, data.position);
        }
        Press(data, sample.position);
        break;
    case PointerPhase::Move:
        Move(data, sample.position);
        break;
    case PointerPhase::Up:
        Release(data, sample.position);
        break;
    }
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
// Negative values become 0, and with 0 the first move after a press begins a drag.
void EventSystem::SetDragThreshold(float units) { S().dragThreshold = std::max(0.0f, units); }

const PointerEventData* EventSystem::PointerData(int pointerId) {
    auto it = S().pointers.find(pointerId);
    // Points at the live record, so it is valid only until Reset.
    return it == S().pointers.end() ? nullptr : &it->second;
}

// Sends no up, exit or end drag events; the records simply vanish. The installed flag is kept too.
void EventSystem::Reset() {
    S().pointers.clear();
    S().dragThreshold = 10;
}

// Logs the exception and returns, so the remaining handlers still run. Execute counts the handler
// as called even when it threw. Exceptions not derived from std::exception pass through.
void EventSystem::Guard(Component* c, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a pointer handler of ") + c->name() + ": " + e.what());
    }
}

} // namespace engine
