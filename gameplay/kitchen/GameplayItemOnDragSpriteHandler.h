#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

// Swaps an item's picture while it is carried for the one of the food's upgrade level.
class GameplayItemOnDragSpriteHandler : public engine::Component {
public:
    void SetOnDragSprite();
    void SetOriginalSprite();

    // Set by the scene builder.
    std::string _itemName;
    std::vector<std::string> _spritesPerLevel;  // index = food level
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

private:
    std::optional<std::string> _properOnDragSprite;  // picked on first use
    std::string _originalSprite;
};
