#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventHandlers.h"
#include "engine/Object.h"
#include "gameplay/kitchen/FoodSet.h"

class Draggable;

// A place in the kitchen that accepts some food sets: it grows while an item hovers over
// it, decides whether the carried set may be dropped and runs its own handling of a drop.
// Switching the zone on reopens every entry.
class DropZone : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    // One food set the zone accepts; a closed entry accepts nothing until the zone
    // reopens it.
    struct DroppableFoodSet {
        ::FoodSet FoodSet;
        bool IsStillDroppable = true;
    };

    static constexpr float HoverScale = 1.5f;
    static constexpr float ScaleSeconds = 0.1f;

    // Hover only counts while an item other than the zone itself is carried.
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    // Some entry is still open and equal to the set.
    virtual bool CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const;
    virtual void ShowVisibleChangeOnPointerEnter();
    virtual void ShowVisibleChangeOnPointerExit();
    // The zone's own handling of an accepted set.
    virtual void OnDrop(const ::FoodSet& foodSet) = 0;
    // A release over the zone: its own handling when the set is accepted, then the
    // item's success or failure, then the zone shrinks back.
    void OnDrop(Draggable& draggable);

    void ResetDroppableFoodSets();
    // Closes every entry that holds at least one of the names.
    void DisableDroppable(const std::vector<std::string>& foods);

    const std::vector<DroppableFoodSet>& droppableFoodSets() const { return _droppableFoodSets; }
    float initialScale() const { return _initialScale; }

    // Scene data for stations; built at run time for customers.
    std::vector<DroppableFoodSet> _droppableFoodSets;

protected:
    void Start() override;
    void OnEnable() override;
    // What switching the zone on does.
    virtual void OnSwitchedOn();

    float _initialScale = 0;  // the local x scale when the zone started; 0 before

private:
    void OnDisable() override;
    Draggable* CarriedDraggable(const engine::PointerEventData& eventData) const;

    // The item that last entered, so that switching the zone off forgets it there.
    engine::Ref<Draggable> _hoveringDraggable;
};
