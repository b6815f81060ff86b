#pragma once
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"

struct PauseMenuButton {
    engine::Ref<engine::RectTransform> RectTransform;
    engine::Ref<engine::Animator> Animator;
};

// The pause menu: its buttons pop in one after the other; outside the main menu it stops
// game time while it is shown.
class PauseMenu : public engine::Component {
public:
    static constexpr const char* MainMenuSceneName = "MainMenu";

    void OnSupportButtonClick();
    void OnMenuButtonClick();
    // Raised by the Menu button. Order 0: the main menu shows itself again.
    static engine::Signal<>& MenuButtonClicked();
    void OnQuitButtonClick();
    void OnGameplayBackToMenuButtonClick();
    void OnRestartLevelButtonClick();

    // Set by the scene builder.
    std::vector<PauseMenuButton> _buttons;

private:
    void OnEnable() override;
    void OnDisable() override;
};
