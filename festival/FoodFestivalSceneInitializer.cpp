/*
 * Hands over from the main menu, or from a direct start, to a festival run. Start shows the
 * loading page and fills the run's static data, then a coroutine fades the music out, unloads the
 * menu, and fades the music in. The run starts only when that last fade completes. If no festival
 * is held, the scene goes back to the menu instead.
 */
#include "festival/FoodFestivalSceneInitializer.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tweens.h"
#include "festival/FoodFestivalGameplayManager.h"
#include "festival/FoodFestivalManager.h"
#include "shell/SoundManager.h"
#include "state/GameplayStaticData.h"

using namespace engine;

namespace {

// The playing music volume, left unstored: the player's setting stays as it is whatever
// happens during the hand-over.
void SetPlayingMusicVolume(float volume) {
    if (auto* sound = SoundManager::Instance.get(); sound && sound->_musicAudioSource) {
        sound->_musicAudioSource->SetVolume(volume);
    }
}

} // namespace

bool FoodFestivalSceneInitializer::IsLoadingLevelFromMainMenu() {
    return SceneManager::IsSceneLoaded(MainMenuSceneName);
}

void FoodFestivalSceneInitializer::Start() {
    if (_loadingPage) {
        _loadingPage->EnablePopupWithoutTweening();
    }
    if (!FoodFestivalManager::FoodFestivalData) {
        Log::Error("A festival run scene was opened with no festival held");
        ReturnToMainMenu();
        return;
    }
    // Must come before the coroutine, whose final step starts the level that these tables
    // describe.
    GameplayStaticData::InitializeDataForFoodFestival(*FoodFestivalManager::FoodFestivalData);
    StartCoroutine(InitializeGameplay());
}

Routine FoodFestivalSceneInitializer::InitializeGameplay() {
    // Read once at the start, so both fades share the same level: the first leaves from it and the
    // second returns to it.
    const float m = SoundManager::MusicVolume;
    if (IsLoadingLevelFromMainMenu()) {
        co_await WaitForSeconds{0.5f};
        // The menu is unloaded only when the fade has reached its end. The fade and the first wait
        // below both last half a second, and the second wait leaves another half second for the
        // unload, so this branch takes 1.5 seconds in all against 0.5 in the other.
        FadeMusic(m, 0).OnComplete([] { SceneManager::UnloadSceneAsync(MainMenuSceneName); });
        co_await WaitForSeconds{0.5f};
        co_await WaitForSeconds{0.5f};
    } else {
        co_await WaitForSeconds{0.5f};
    }
    if (_soundManager) {
        _soundManager->SetActive(true);
    }
    Ref<FoodFestivalSceneInitializer> self(this);
    FadeMusic(0, m).OnComplete([self, m] {
        SetPlayingMusicVolume(m);
        if (FoodFestivalGameplayManager::Instance) {
            FoodFestivalGameplayManager::Instance->StartLevel();
        }
        if (self && self->_loadingPage) {
            self->_loadingPage->DisablePopup();
        }
    });
}

Tween& FoodFestivalSceneInitializer::FadeMusic(float from, float to) {
    // The value is shared by both lambdas because the tween keeps calling them after this method
    // has returned.
    auto volume = std::make_shared<float>(from);
    return Tweens::To([volume] { return *volume; },
                      [volume](const float& v) {
                          *volume = v;
                          SetPlayingMusicVolume(v);
                      },
                      to, FadeSeconds, this);
}

void FoodFestivalSceneInitializer::ReturnToMainMenu() {
    // A menu that is not loaded is loaded afresh. One that is still loaded is made active before
    // this scene is unloaded, so the menu is not loaded a second time.
    if (SceneManager::HasScene(MainMenuSceneName) && !IsLoadingLevelFromMainMenu()) {
        SceneManager::LoadScene(MainMenuSceneName);
    } else if (Scene* menu = SceneManager::GetSceneByName(MainMenuSceneName)) {
        SceneManager::SetActiveScene(menu);
        if (Scene* own = gameObject().scene()) {
            SceneManager::UnloadSceneAsync(own->name());
        }
    }
}
