#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"

// A raw-food store that works only once the food is unlocked in this level: its draggable
// and button are switched on or off, and an unlocked and a locked look shown accordingly.
class RawFoodActivationController : public engine::Component {
public:
    bool IsUnlocked() const { return _isUnlocked; }

    // Set by the scene builder; each optional.
    std::string _itemName;
    engine::Ref<Draggable> _draggable;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _EnableWhenUnlocked;
    engine::Ref<engine::GameObject> _DisableWhenUnlocked;

private:
    void Start() override;

    bool _isUnlocked = false;
};
