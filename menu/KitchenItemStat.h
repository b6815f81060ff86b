#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

// A value row "current -> next"; the arrow and the next value show only when they differ.
class KitchenItemStat : public engine::Component {
public:
    void Initialize(int32_t current, int32_t next);
    void Disable();

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _row;
    engine::Ref<engine::Text> _currentValueText;
    engine::Ref<engine::GameObject> _arrow;
    engine::Ref<engine::GameObject> _nextValue;
    engine::Ref<engine::Text> _nextValueText;
};
