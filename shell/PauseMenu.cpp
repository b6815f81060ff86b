/*
 * Animates the pause menu's buttons, controls game time and handles the button clicks. Showing the
 * menu starts the pop-in and may stop time; hiding it sets time running again. The scene-loading
 * handlers leave the time scale alone and rely on that.
 */
#include "shell/PauseMenu.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "shell/SupportPopup.h"


void PauseMenu::OnEnable() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        auto& button = _buttons[i];
        if (!button.RectTransform) {
            continue;
        }
        button.RectTransform->transform().localScale = engine::Vector3::Zero();
        if (button.Animator) {
            // The animator stays off until the scale tween ends, so the two do not drive the
            // button at once.
            button.Animator->SetEnabled(false);
        }
        engine::Ref<engine::Animator> animator = button.Animator;
        // Button 0 starts after 0.25 s, button 1 after 0.35 s, button 2 after 0.45 s. Unscaled
        // time is needed because the time scale may be set to 0 below.
        engine::Tweens::Scale(button.RectTransform->transform(), engine::Vector3::One(), 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.25f + 0.1f * static_cast<float>(i))
            .SetUpdate(true)
            .OnComplete([animator] {
                if (animator) {
                    animator->SetEnabled(true);
                }
            });
    }
    engine::Scene* own = gameObject().scene();
    // An object without a scene counts as outside the main menu.
    if (!own || own->name() != MainMenuSceneName) {
        engine::Time::SetTimeScale(0);
    }
}

void PauseMenu::OnDisable() { engine::Time::SetTimeScale(1); }

void PauseMenu::OnSupportButtonClick() {
    if (auto* support = SupportPopup::Instance.get()) {
        support->EnablePopup();
    }
}

engine::Signal<>& PauseMenu::MenuButtonClicked() {
    static engine::Signal<> signal;
    return signal;
}

void PauseMenu::OnMenuButtonClick() {
    MenuButtonClicked().Raise();
}

void PauseMenu::OnQuitButtonClick() { engine::Application::Quit(); }

void PauseMenu::OnGameplayBackToMenuButtonClick() {
    engine::SceneManager::LoadSceneAsync(MainMenuSceneName, engine::LoadSceneMode::Single);
}

void PauseMenu::OnRestartLevelButtonClick() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene()) {
        engine::SceneManager::LoadScene(active->buildIndex(), engine::LoadSceneMode::Single);
    }
}
