/*
 * Picks the carried picture on first use, keeps it together with the original one, and then
 * switches the renderer between the two.
 */
#include "gameplay/kitchen/GameplayItemOnDragSpriteHandler.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void GameplayItemOnDragSpriteHandler::SetOnDragSprite() {
    if (!_spriteRenderer) {
        return;
    }
    // Both pictures are kept from the first successful call, before the swap, so later calls never
    // take the carried picture for the original.
    if (!_properOnDragSprite) {
        const auto* food = GameplayStaticData::FoodData().Find(_itemName);
        if (!food) {
            engine::Log::Error("GameplayItemOnDragSpriteHandler: the food " + _itemName +
                               " is not in the level's food table; its picture stays");
        }
        const size_t level = static_cast<size_t>(std::max(0, food ? food->Level : 0));
        if (_spritesPerLevel.empty()) {
            engine::Log::Error("GameplayItemOnDragSpriteHandler: " + _itemName + " has no pictures");
            return;
        }
        // Levels past the end use the last picture: level 4 with 3 pictures takes index 2.
        _properOnDragSprite = _spritesPerLevel[std::min(level, _spritesPerLevel.size() - 1)];
        _originalSprite = _spriteRenderer->sprite;
    }
    _spriteRenderer->sprite = *_properOnDragSprite;
}

void GameplayItemOnDragSpriteHandler::SetOriginalSprite() {
    // Until a carried picture has been picked, no original is stored, and restoring would blank
    // the renderer.
    if (_spriteRenderer && _properOnDragSprite) {
        _spriteRenderer->sprite = _originalSprite;
    }
}
