/*
 * Keeps one popup reachable through Instance and opens it when the first stage's list of level
 * stars is long enough and no answer is stored. The answer handlers write the same preference key
 * that the check tests. It is the key's presence that counts, not its value.
 */
#include "menu/RateUsPopup.h"

#include "Models/Stage.h"
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "shell/LoadingSceneManager.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

void RateUsPopup::Awake() { Instance = this; }

void RateUsPopup::OnDestroy() {
    // Another popup's Awake may have taken Instance over by now, and its pointer has to stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void RateUsPopup::CheckShowPopup() {
    if (!Instance || !Instance->_popup || PlayerPrefsManager::HasKey(IsRatedKey)) {
        return;
    }
    const auto* tarvashi = GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi);
    if (tarvashi && tarvashi->LevelsStars && static_cast<int>(tarvashi->LevelsStars->size()) >= MinPlayedLevels) {
        Instance->_popup->EnablePopup();
    }
}

void RateUsPopup::OnYesButtonClick() {
    if (PlayerPrefsManager::HasKey(IsRatedKey)) {
        return;  // answered already (a second tap while closing)
    }
    // Stored before the popup closes and the store opens, so a second tap already finds the key.
    PlayerPrefsManager::SetInt(IsRatedKey, 1);
    if (_popup) {
        _popup->DisablePopup();
    }
    switch (LoadingSceneManager::Market) {
    case M::Market::Myket: Application::OpenURL(MyketAddress); break;
    case M::Market::GooglePlayStore: Application::OpenURL(GooglePlayAddress); break;
    case M::Market::CafeBazaar: Application::OpenURL(CafeBazaarAddress); break;
    }
}

void RateUsPopup::OnNoButtonClick() {
    if (PlayerPrefsManager::HasKey(IsRatedKey)) {
        return;
    }
    // The 0 still creates the key, and HasKey is what CheckShowPopup asks.
    PlayerPrefsManager::SetInt(IsRatedKey, 0);
    if (_popup) {
        _popup->DisablePopup();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { RateUsPopup::Instance = nullptr; }};
} // namespace
