#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

// Draws the store's payment card (`platform::StoreCard`) in the window: which store, which
// product and its price, with the store's Pay and Cancel buttons. It belongs to the store, not
// to the game, so it reads as the store's sheet over everything.
class StoreCardPopup : public engine::Component {
public:
    void OnConfirmButtonClick();
    void OnCancelButtonClick();

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::Text> _storeText;
    engine::Ref<engine::Text> _productText;

private:
    void Awake() override;
    void Update() override;
    int _shownGeneration = -1;
};
