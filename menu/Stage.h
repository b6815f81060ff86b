#pragma once
#include "Models/Stage.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Button.h"

class MainMenuManager;
class StagesManager;

// One stage card of the menu: unlocked (play), for sale (buy) or locked (the level is too
// low). Not the stage enumeration.
class Stage : public engine::Component {
public:
    static constexpr const char* UnlockTutorialPrefix = "Unlock";

    void Initialize(Pelmora::Models::Stage stage, bool isUnlocked, bool isForSale);
    void OnLockClick();
    void OnBuyButtonClick();
    void OnPlayButtonClick();

    Pelmora::Models::Stage stage() const { return _stage; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _isUnlockedUI;
    engine::Ref<engine::GameObject> _isForSaleUI;
    engine::Ref<engine::GameObject> _isLockedUI;
    engine::Ref<engine::Button> _lockedCardButton;  // the whole card, live while it is locked
    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi;
    engine::Ref<StagesManager> _stagesManager;      // the list the card sits in: lock and buy
    engine::Ref<MainMenuManager> _mainMenuManager;  // the menu: play opens the stage
};
