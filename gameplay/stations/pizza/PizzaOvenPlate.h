#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/stations/pizza/PizzaIngredientsSetter.h"

// The oven's plate: a raw pizza dropped on it slides into the oven and bakes, its raw,
// baked and burnt pictures carrying the same toppings; the plate slides out when the
// pizza is baked. It takes one pizza until it is switched on again.
class PizzaOvenPlate : public DropZone {
public:
    static constexpr const char* BreadRound = "BreadRound";
    static constexpr const char* BreadSquare = "BreadSquare";
    static constexpr int32_t RoundCookable = 0;
    static constexpr int32_t SquareCookable = 1;
    static constexpr float HoverScale = 1.25f;
    static constexpr float SlideSeconds = 0.5f;
    static constexpr engine::Vector3 InsideOvenOffset{-0.15f, 0.25f, 0};

    bool CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const override;
    void ShowVisibleChangeOnPointerEnter() override;
    void OnDrop(const ::FoodSet& foodSet) override;
    void PlayPlateInTween();
    void PlayPlateOutTween();

    engine::Vector3 originalPosition() const { return _originalPosition; }
    engine::Vector3 insideOvenPosition() const { return _insideOvenPosition; }

    // Set by the scene builder.
    engine::Ref<CookingAppliance> _cookinAppliance;
    engine::Ref<engine::GameObject> _plateTransform;  // the plate that slides
    engine::Ref<PizzaIngredientsSetter> _rawBreadRound;
    engine::Ref<PizzaIngredientsSetter> _cookedBreadRound;
    engine::Ref<PizzaIngredientsSetter> _burntBreadRound;
    engine::Ref<PizzaIngredientsSetter> _rawBreadSquare;
    engine::Ref<PizzaIngredientsSetter> _cookedBreadSquare;
    engine::Ref<PizzaIngredientsSetter> _burntBreadSquare;
    std::vector<engine::Ref<Draggable>> _draggables;

protected:
    void OnSwitchedOn() override;

private:
    void SetDraggablesEnabled(bool enabled);

    engine::Vector3 _originalPosition{};
    engine::Vector3 _insideOvenPosition{};
    // Recorded once: switched on again while still sliding out, the plate would otherwise
    // take a point on the way for its place and creep further each time.
    bool _isPositionRecorded = false;
};
