/*
 * Steers the rice pot by its drop counter: -1 lets the first click cook, 0 blocks further clicks,
 * and a count above 0 lets a click discard the rest and cook again. The rice is hidden once the
 * count reaches the capacity.
 */
#include "gameplay/stations/kababi/KababiRicePot.h"

void KababiRicePot::HideRice() {
    if (_rice) {
        _rice->SetActive(false);
    }
}

void KababiRicePot::OnSuccessfulDrop() {
    _successfulDrops += 1;
    if (_successfulDrops >= Capacity()) {
        HideRice();
    }
}

void KababiRicePot::OnPotClick() {
    // Cooking, or cooked with nothing taken yet.
    if (_successfulDrops == 0) {
        return;
    }
    _successfulDrops = 0;
    HideRice();
    if (_cookingAppliance) {
        _cookingAppliance->StartCooking(PotCookable);
    }
}
