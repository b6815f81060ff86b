#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "shell/Popup.h"

// Sets a festival run scene up: the run's item tables from the held festival, the music
// faded over the hand-over from the menu (which it unloads), then the run's start.
class FoodFestivalSceneInitializer : public engine::Component {
public:
    static constexpr const char* MainMenuSceneName = "MainMenu";
    static constexpr float FadeSeconds = 0.5f;

    // The run was opened from the main menu (a scene named "MainMenu" is loaded).
    static bool IsLoadingLevelFromMainMenu();

    // Set by the scene builder.
    engine::Ref<Popup> _loadingPage;
    engine::Ref<engine::GameObject> _soundManager; // inactive until the music fades in

private:
    void Start() override;
    engine::Routine InitializeGameplay();
    // A fade of the playing music volume (the stored volume is not touched).
    engine::Tween& FadeMusic(float from, float to);
    void ReturnToMainMenu();
};
