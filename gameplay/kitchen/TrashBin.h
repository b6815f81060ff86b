#pragma once
#include <string>

#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "gameplay/kitchen/DropZone.h"

// The bin for spoilt or unwanted food: it takes any set holding one of the names of its
// first entry, whatever the set's state, and the player loses that food's price.
class TrashBin : public DropZone {
public:
    static constexpr const char* LostMoneyPrefix = "-";

    bool CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const override;
    void OnDrop(const ::FoodSet& foodSet) override;
    void ShowVisibleChangeOnPointerEnter() override;
    void ShowVisibleChangeOnPointerExit() override;

    // Set by the scene builder.
    engine::Ref<engine::SpriteRenderer> _lidImage;
    std::string _closedLidSprite;  // empty: the lid is hidden when closed
    std::string _openLidSprite;
    engine::Ref<engine::GameObject> _lostMoney;
    engine::Ref<engine::Text> _reducedMoneyText;
    engine::AudioClipRef _onDropSound;
};
