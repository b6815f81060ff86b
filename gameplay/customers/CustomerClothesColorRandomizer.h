#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

// Gives a piece of a customer's clothes the next colour of a shuffled list each time the
// figure appears.
class CustomerClothesColorRandomizer : public engine::Component {
public:
    int nextColorIndex() const { return _nextColorIndex; }

    // Set by the scene builder.
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<engine::Color> _colors;

private:
    void OnEnable() override;
    void Start() override;

    int _nextColorIndex = 0;
};
