/*
 * Draws the header's counters and experience bar from the stored player values, and slides the
 * header in and out. Start draws everything once; after that the display changes only when an
 * update method is called, directly or by a finished particle flight. Awake publishes the
 * component through Instance for other menu code, and OnDestroy withdraws it.
 */
#include "menu/MainMenuHeaderManager.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <string>

#include "engine/Ease.h"
#include "engine/Tweens.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;

MainMenuHeaderManager* MainMenuHeaderManager::Instance = nullptr;

void MainMenuHeaderManager::Awake() { Instance = this; }

void MainMenuHeaderManager::OnDestroy() {
    // Clears only its own entry, so a newer header that has already registered itself stays
    // reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MainMenuHeaderManager::Start() {
    UpdateResources();
    UpdateXP();
}

void MainMenuHeaderManager::UpdateResources() {
    if (_headerCoinText) {
        _headerCoinText->text = std::to_string(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey));
    }
    if (_headerGemText) {
        _headerGemText->text = std::to_string(PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey));
    }
}

void MainMenuHeaderManager::UpdateXP() {
    const int32_t required = LevelUpManager::NextLevelRequiredXP();
    float fill = 1;
    // A requirement below 1 is taken as the last level: the bar stays full and a localized text
    // replaces the numbers. This branch also keeps zero out of the division below.
    if (required < 1) {
        if (_headerXPText) {
            _headerXPText->SetKey(MaxLevelKey);
        }
    } else {
        // With 150 of 200 the bar is at 0.75; with 250 of 200 the text reads 250/200 and the bar
        // stops at 1.
        const int32_t xp = PlayerPrefsManager::GetInt(LevelUpManager::XPKey);
        if (_headerXPText) {
            _headerXPText->SetText(std::to_string(xp) + "/" + std::to_string(required));
        }
        // Surplus experience stays with the player; the bar never runs past full.
        fill = std::clamp(static_cast<float>(xp) / static_cast<float>(required), 0.0f, 1.0f);
    }
    if (_xpBar) {
        _xpBar->fillAmount = fill;
    }
    if (_headerLevelText) {
        _headerLevelText->text = std::to_string(PlayerPrefsManager::GetInt(LevelUpManager::LevelKey));
    }
}

void MainMenuHeaderManager::PlayCoinParticlesAnimation(Vector3 from) {
    // With no particles to wait for, the counters are refreshed at once.
    if (!_particlesManager) {
        UpdateResources();
        return;
    }
    // The flight may outlast the header, hence the test of self. The callback only rereads the
    // store, so the new amount must be saved before the particles land.
    Ref<MainMenuHeaderManager> self(this);
    _particlesManager->StartCoinParticleMovement(from, [self] { if (self) self->UpdateResources(); });
}

void MainMenuHeaderManager::PlayGemParticlesAnimation(Vector3 from) {
    if (!_particlesManager) {
        UpdateResources();
        return;
    }
    Ref<MainMenuHeaderManager> self(this);
    _particlesManager->StartGemParticleMovement(from, [self] { if (self) self->UpdateResources(); });
}

void MainMenuHeaderManager::MoveDown() {
    if (!_rectTransform) {
        return;
    }
    // Placed one height above its resting position first: a header 120 high starts at 120 and
    // eases to 0. A repeated call therefore starts the slide from the top again.
    _rectTransform->anchoredPosition = {0, _rectTransform->rect().height};
    Tweens::AnchorPosY(*_rectTransform, 0, MoveDownSeconds).SetEase(Ease::OutSine);
}

void MainMenuHeaderManager::MoveUp() {
    if (!_rectTransform) {
        return;
    }
    // Starts from the resting position, wherever the header was, and ends one height above it.
    _rectTransform->anchoredPosition = {0, 0};
    Tweens::AnchorPosY(*_rectTransform, _rectTransform->rect().height, MoveUpSeconds).SetEase(Ease::OutSine);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    MainMenuHeaderManager::Instance = nullptr;
}};
} // namespace
