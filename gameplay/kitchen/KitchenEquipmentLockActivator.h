#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// The lock overlay of an equipment that is switched off: shown while the equipment is off.
class KitchenEquipmentLockActivator : public engine::Component {
public:
    // Set by the scene builder.
    engine::Ref<engine::GameObject> _lockedUI;

private:
    void OnEnable() override;
    void OnDisable() override;
};
