/*
 * Tracks which carried item is over a zone and settles its release. Entering links both sides, the
 * item to the zone and the zone to the item, and leaving or switching the zone off undoes this. On
 * release the item calls OnDrop with itself, which checks its set against the open entries, runs
 * the subclass's handling if one matches, and then reports the verdict to the item. Entries closed
 * by DisableDroppable stay closed until ResetDroppableFoodSets runs.
 */
#include "gameplay/kitchen/DropZone.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "gameplay/kitchen/Draggable.h"

void DropZone::Start() { _initialScale = transform().localScale.x; }

void DropZone::OnEnable() { OnSwitchedOn(); }

void DropZone::OnDisable() {
    // A zone that goes away under a carried item is no longer where the item will land.
    if (Draggable* draggable = _hoveringDraggable.get(); draggable && draggable->dropZone() == this) {
        // The check above spares an item that has since entered another zone, whose link must
        // stay.
        draggable->SetIsInDropZone(nullptr);
    }
    _hoveringDraggable.reset();
}

void DropZone::OnSwitchedOn() { ResetDroppableFoodSets(); }

Draggable* DropZone::CarriedDraggable(const engine::PointerEventData& eventData) const {
    engine::GameObject* carried = eventData.pointerDrag.get();
    // An object being dragged is not a target for itself.
    if (!carried || carried == &gameObject()) {
        return nullptr;
    }
    return carried->GetComponent<Draggable>();
}

void DropZone::OnPointerEnter(engine::PointerEventData& eventData) {
    if (Draggable* draggable = CarriedDraggable(eventData)) {
        draggable->SetIsInDropZone(this);
        _hoveringDraggable = draggable;
        ShowVisibleChangeOnPointerEnter();
    }
}

void DropZone::OnPointerExit(engine::PointerEventData& eventData) {
    if (Draggable* draggable = CarriedDraggable(eventData)) {
        draggable->SetIsInDropZone(nullptr);
        _hoveringDraggable.reset();
        ShowVisibleChangeOnPointerExit();
    }
}

void DropZone::OnDrop(Draggable& draggable) {
    _hoveringDraggable.reset();
    // A copy: the item's own events may reset its set.
    const ::FoodSet carried = draggable.FoodSet();
    // Decided once, before the zone's handling, because that handling may close entries and the
    // item must still hear the verdict that was acted on.
    const bool proper = CanFoodSetBeDroppedHere(carried);
    if (proper) {
        OnDrop(carried);
    }
    draggable.OnDrop(proper);
    ShowVisibleChangeOnPointerExit();
}

bool DropZone::CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const {
    return std::any_of(_droppableFoodSets.begin(), _droppableFoodSets.end(), [&foodSet](const DroppableFoodSet& entry) {
        return entry.IsStillDroppable && entry.FoodSet.Equals(foodSet);
    });
}

void DropZone::ShowVisibleChangeOnPointerEnter() {
    // Scales from the size at Start, not the current one, so repeated enters do not add up: a zone
    // of 0.8 grows to 1.2 each time.
    engine::Tweens::Scale(transform(), _initialScale * HoverScale, ScaleSeconds);
}

void DropZone::ShowVisibleChangeOnPointerExit() { engine::Tweens::Scale(transform(), _initialScale, ScaleSeconds); }

void DropZone::ResetDroppableFoodSets() {
    for (auto& entry : _droppableFoodSets) {
        entry.IsStillDroppable = true;
    }
}

void DropZone::DisableDroppable(const std::vector<std::string>& foods) {
    for (auto& entry : _droppableFoodSets) {
        const auto& names = entry.FoodSet.Foods;
        // One shared name is enough: closing "meat" closes an entry of "bun" and "meat". The food
        // state is not compared, so raw and cooked entries with that name both close.
        if (std::any_of(foods.begin(), foods.end(), [&names](const std::string& food) {
                return std::find(names.begin(), names.end(), food) != names.end();
            })) {
            entry.IsStillDroppable = false;
        }
    }
}
