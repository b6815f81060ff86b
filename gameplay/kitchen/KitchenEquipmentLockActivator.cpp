/*
 * Ties the lock overlay to this component's enable and disable callbacks, always showing the
 * opposite state.
 */
#include "gameplay/kitchen/KitchenEquipmentLockActivator.h"

void KitchenEquipmentLockActivator::OnEnable() {
    if (_lockedUI) {
        _lockedUI->SetActive(false);
    }
}

void KitchenEquipmentLockActivator::OnDisable() {
    if (_lockedUI) {
        _lockedUI->SetActive(true);
    }
}
