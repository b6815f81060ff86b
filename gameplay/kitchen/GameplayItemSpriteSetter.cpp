/*
 * Looks up the item's level when it starts and puts that level's picture on whichever of the image
 * and the sprite renderer is set.
 */
#include "gameplay/kitchen/GameplayItemSpriteSetter.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void GameplayItemSpriteSetter::Start() { Initialize(); }

// A level below 0 shows the first picture.
void GameplayItemSpriteSetter::Initialize() { SetSprite(std::max(0, GameplayStaticData::GetItemLevel(_itemName))); }

void GameplayItemSpriteSetter::SetSprite(int32_t level) {
    // No clamping here: with 3 pictures, levels 0 to 2 pass and anything else is logged and leaves
    // the current picture.
    if (level < 0 || static_cast<size_t>(level) >= _spritesPerLevel.size()) {
        engine::Log::Error("GameplayItemSpriteSetter: " + _itemName + " has no picture for level " +
                           std::to_string(level));
        return;
    }
    const std::string& sprite = _spritesPerLevel[static_cast<size_t>(level)];
    if (_image) {
        // Placeholder art has no size of its own, so the image keeps its rectangle.
        _image->sprite = sprite;
    }
    if (_spriteRenderer) {
        _spriteRenderer->sprite = sprite;
    }
}
