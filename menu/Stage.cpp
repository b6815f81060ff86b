/*
 * Shows one stage card in one of three states and passes its clicks on. Initialize stores the
 * stage that the click handlers hand to the stage list or the menu; until it runs they pass the
 * default stage.
 */
#include "menu/Stage.h"

#include "Models/EnumNames.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "menu/StagesManager.h"

void Stage::Initialize(Pelmora::Models::Stage stage, bool isUnlocked, bool isForSale) {
    if (_isUnlockedUI) _isUnlockedUI->SetActive(isUnlocked);
    // Being unlocked wins over being for sale, so exactly one of the three groups is active.
    if (_isForSaleUI) _isForSaleUI->SetActive(isForSale && !isUnlocked);
    if (_isLockedUI) _isLockedUI->SetActive(!isUnlocked && !isForSale);
    if (_lockedCardButton) _lockedCardButton->SetEnabled(!isUnlocked && !isForSale);
    _stage = stage;
    if (isForSale && !MainMenuManager::IsLoadingStageSceneAfterLevelFinished && TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(UnlockTutorialPrefix + Pelmora::Models::EnumName(stage));
    }
}

void Stage::OnLockClick() {
    if (_stagesManager) _stagesManager->OnButtonClick(_stage, true);
}

void Stage::OnBuyButtonClick() {
    if (_stagesManager) _stagesManager->OnButtonClick(_stage, false);
}

void Stage::OnPlayButtonClick() {
    if (_mainMenuManager) {
        _mainMenuManager->LoadStageScene(_stage, Pelmora::Models::OutroPage::Kitchen);
    }
}
