/*
 * Shows a menu badge as hidden, grey or animated according to FoodFestivalManager, and routes its
 * click to match. Initialize reads the event's state and stores the player's part in it;
 * OnBadgeClick goes by that stored flag, so later changes count only once Initialize runs again.
 */
#include "festival/FoodFestivalBadge.h"

#include "engine/Tweens.h"
#include "festival/FoodFestivalManager.h"
#include "shell/DialogPopup.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;

void FoodFestivalBadge::Initialize(std::function<void()> onBadgeClickAction) {
    // Without a separate badge object the component shows and hides its own.
    GameObject* badge = _badgeObject ? _badgeObject.get() : &gameObject();
    if (!FoodFestivalManager::IsEventActive) {
        SetAnimation(false);
        badge->SetActive(false);
        return;
    }
    _isPlayerInTheEvent = FoodFestivalManager::IsPlayerInTheEvent();
    SetAnimation(_isPlayerInTheEvent);
    if (_image) {
        _image->color = _isPlayerInTheEvent ? _normalMaterial : _grayScaleMaterial;
    }
    _onBadgeClickAction = std::move(onBadgeClickAction);
    badge->SetActive(true);
}

void FoodFestivalBadge::OnBadgeClick() {
    if (_isPlayerInTheEvent) {
        if (_onBadgeClickAction) {
            // The copy keeps the callable alive if the action itself runs Initialize and replaces
            // the member.
            auto action = _onBadgeClickAction;
            action();
        }
        return;
    }
    if (!DialogPopup::Instance) {
        return;
    }
    const bool isBelowRequiredLevel =
        PlayerPrefsManager::GetInt(LevelUpManager::LevelKey, 1) < FoodFestivalManager::RequiredLevel;
    DialogPopup::Instance->ShowMessageWithBackButton(
        DialogPopupIcon::ZividuVidod, nullptr,
        isBelowRequiredLevel ? FoodFestivalManager::RequiredLevelTitleKey : FoodFestivalManager::LoadTitleKey,
        isBelowRequiredLevel ? FoodFestivalManager::RequiredLevelDescriptionKey : FoodFestivalManager::LoadDescriptionKey,
        {});
}

void FoodFestivalBadge::SetAnimation(bool enabled) {
    if (!_animatedRect) {
        return;
    }
    Transform& t = _animatedRect->transform();
    if (enabled) {
        // A repeated Initialize leaves a running tween alone, so the badge does not jump back to
        // its start.
        if (_idleTween.IsActive()) {
            return;
        }
        t.localScale = Vector3::One();
        // Endless: 0.6 s up to 1.08 and 0.6 s back, so 1.2 s a cycle.
        _idleTween = Tweens::Scale(t, IdleScale, IdleSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    } else {
        _idleTween.Kill();
        // The tween may stop midway, so the scale is put back.
        t.localScale = Vector3::One();
    }
}

// The tween never ends by itself and must not outlive the transform it scales.
void FoodFestivalBadge::OnDestroy() { _idleTween.Kill(); }
