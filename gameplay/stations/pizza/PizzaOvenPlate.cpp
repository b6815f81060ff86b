/*
 * Takes a raw pizza, copies its names to the three pictures of its bread shape, starts the oven
 * and slides the plate in. The start and end points come from the first switch-on, so that has to
 * happen before either slide. An accepted drop disables the draggables and closes the zone; the
 * draggables come back when the slide out ends.
 */
#include "gameplay/stations/pizza/PizzaOvenPlate.h"

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "gameplay/stations/pizza/PizzaPlate.h"

using namespace engine;

void PizzaOvenPlate::OnSwitchedOn() {
    if (!_isPositionRecorded && _plateTransform) {
        _originalPosition = _plateTransform->transform().localPosition;
        _insideOvenPosition = _originalPosition + InsideOvenOffset;
        _isPositionRecorded = true;
    }
    DropZone::OnSwitchedOn();
}

bool PizzaOvenPlate::CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const {
    // Only an entry's first name and state have to match, so a pizza is accepted whatever toppings
    // follow its bread.
    return PizzaPlate::MatchesFirstName(_droppableFoodSets, foodSet);
}

void PizzaOvenPlate::ShowVisibleChangeOnPointerEnter() {
    // Scaled from the initial size and not the current one, so repeated hovering does not make the
    // plate grow further.
    Tweens::Scale(transform(), _initialScale * HoverScale, ScaleSeconds);
}

void PizzaOvenPlate::SetDraggablesEnabled(bool enabled) {
    for (auto& draggable : _draggables) {
        if (draggable) {
            draggable->SetEnabled(enabled);
        }
    }
}

void PizzaOvenPlate::OnDrop(const ::FoodSet& foodSet) {
    const std::string name = foodSet.Foods.empty() ? std::string() : foodSet.Foods.front();
    PizzaIngredientsSetter* setters[3] = {};
    // Stays -1 unless the first name is a known bread, which is what the check below relies on.
    int32_t cookable = -1;
    if (name == BreadRound) {
        setters[0] = _rawBreadRound.get();
        setters[1] = _cookedBreadRound.get();
        setters[2] = _burntBreadRound.get();
        cookable = RoundCookable;
    } else if (name == BreadSquare) {
        setters[0] = _rawBreadSquare.get();
        setters[1] = _cookedBreadSquare.get();
        setters[2] = _burntBreadSquare.get();
        cookable = SquareCookable;
    }
    // A set that bakes nothing leaves the plate out and open: nothing would ever bring it
    // back for the rest of the level.
    if (cookable < 0 || !_cookinAppliance) {
        Log::Error("PizzaOvenPlate: nothing bakes from a set starting with \"" + name + "\"");
        return;
    }
    SetDraggablesEnabled(false);
    // All three pictures are filled now, while the dropped names are at hand; any of them may be
    // unset.
    for (PizzaIngredientsSetter* setter : setters) {
        if (setter) {
            setter->Initialize(foodSet.Foods);
        }
    }
    _cookinAppliance->StartCooking(cookable);
    PlayPlateInTween();
    SetEnabled(false);
}

void PizzaOvenPlate::PlayPlateInTween() {
    if (!_plateTransform) {
        return;
    }
    // A slide still under way is stopped first, or two tweens would pull the plate towards
    // different points.
    Tweens::Kill(_plateTransform->transform());
    Tweens::LocalMove(_plateTransform->transform(), _insideOvenPosition, SlideSeconds).SetEase(Ease::InOutQuart);
}

void PizzaOvenPlate::PlayPlateOutTween() {
    if (!_plateTransform) {
        return;
    }
    Tweens::Kill(_plateTransform->transform());
    // The callback runs after this method has returned, so it holds a Ref and tests it before use.
    Ref<PizzaOvenPlate> self(this);
    Tweens::LocalMove(_plateTransform->transform(), _originalPosition, SlideSeconds)
        .SetEase(Ease::InOutQuart)
        .OnComplete([self] {
            if (self) {
                self->SetDraggablesEnabled(true);
            }
        });
}
