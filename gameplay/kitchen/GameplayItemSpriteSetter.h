#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

// Shows the picture of a kitchen item's upgrade level.
class GameplayItemSpriteSetter : public engine::Component {
public:
    void Initialize();
    void SetSprite(int32_t level);

    // Set by the scene builder.
    std::string _itemName;
    std::vector<std::string> _spritesPerLevel;  // index = level
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;  // optional
    engine::Ref<engine::Image> _image;                    // optional

private:
    void Start() override;
};
