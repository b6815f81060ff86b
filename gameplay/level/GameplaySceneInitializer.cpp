/*
 * Brings a level scene from loading to StartLevel, along one of two paths chosen by whether the
 * main menu scene is still loaded. Coming from the menu, it reads the level into
 * GameplayManager::LevelConfig, fades the music out and unloads the menu and stage scenes; on a
 * restart it reuses the config already there. Both paths then fade the music in and start the
 * level when that fade completes. LevelNumber and LevelFileName must be set before the scene
 * loads, and the static data must be ready before the level is read.
 */
#include "gameplay/level/GameplaySceneInitializer.h"

#include <cmath>
#include <exception>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tweens.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/run/StageHost.h"
#include "shell/SoundManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/Configs/ExtraCustomersData.h"
#include "state/GameplayStaticData.h"
#include "engine/Runtime.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

// Turns the reader's exception into an empty result, so LoadLevel can add its own message and give
// up without throwing.
template <class T>
std::optional<T> ReadLevelFile(const std::string& stageName, const std::string& fileName) {
    try {
        return GameplayConfigsManager::ReadFile<T>({stageName, GameplaySceneInitializer::LevelsFolder, fileName});
    } catch (const std::exception&) {
        return std::nullopt;  // already logged by the reader
    }
}

// The playing music volume, left unstored: the player's setting stays as it is whatever
// happens during the hand-over.
void SetPlayingMusicVolume(float volume) {
    if (auto* sound = SoundManager::Instance.get(); sound && sound->_musicAudioSource) {
        sound->_musicAudioSource->SetVolume(volume);
    }
}

// Every order of the customer asks only for foods this level's kitchen has: the extra
// customers' pool is shared by every level of the stage, and its orders may need a food
// that a later level unlocks.
bool CanBeServed(const Customer& customer) {
    // One missing food in one order is enough to refuse the customer; a customer with no orders
    // passes. The answer depends on GameplayStaticData, which Start initializes before the level
    // is read.
    for (const auto& order : customer.Orders) {
        for (const auto& food : order) {
            if (!GameplayStaticData::IsFoodAvailable(food)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Published in Awake so that it is in place before Start and the level's own code read it.
void GameplaySceneInitializer::Awake() { PlayedStage = _stage; }

GameplayStaticData::StageContext GameplaySceneInitializer::PlayedStageContext() {
    GameplayStaticData::StageContext context;
    context.progress = StageHost::Progress();
    const std::optional<Stage> open = StageHost::OpenStage();
    // The open stage scene decides; without one the selected progress names the stage, and with
    // neither the stage stays empty.
    context.stage = open ? open : (context.progress ? std::optional(context.progress->Stage) : std::nullopt);
    context.upgradesConfig = StageHost::Upgrades();
    return context;
}

void GameplaySceneInitializer::Start() {
    if (_loadingPage) {
        _loadingPage->EnablePopupWithoutTweening();
    }
    // The menu is loaded just when the level is entered from it, so a restart does not raise this
    // signal.
    if (SceneManager::IsSceneLoaded(MainMenuSceneName)) {
        StageHost::LevelSceneStarting().Raise();
    }
    // Must come before the coroutine: LoadLevel asks it which foods are available when picking
    // extra customers.
    GameplayStaticData::Initialize(PlayedStageContext());
    StartCoroutine(InitializeGameplay());
}

std::optional<LevelConfig> GameplaySceneInitializer::LoadLevel(Stage stage) {
    const std::string stageName = EnumName(stage);
    std::optional<LevelConfig> level = ReadLevelFile<LevelConfig>(stageName, LevelFileName);
    if (!level) {
        Log::Error("The level file " + stageName + "/" + LevelsFolder + "/" + LevelFileName + " cannot be read");
        return std::nullopt;
    }
    const CustomerStatsIncrease bonus = StageHost::RestaurantItemsBonus();
    // The extra customers file is opened just when the bonus grants some. If it cannot be read the
    // whole load fails, even though the level itself was read.
    if (bonus.ExtraCustomers > 0) {
        std::optional<ExtraCustomersData> extra = ReadLevelFile<ExtraCustomersData>(stageName, level->ExtraCustomersDataFileName);
        if (!extra) {
            Log::Error("The extra customers file " + stageName + "/" + LevelsFolder + "/" +
                       level->ExtraCustomersDataFileName + " cannot be read");
            return std::nullopt;
        }
        const int32_t poolCustomers = GameplayManager::NonDelayCustomersCount(extra->Customers);
        // Also guards the division by poolCustomers below. With an empty pool the level goes on
        // without extra customers.
        if (poolCustomers == 0) {
            Log::Error("The extra customers file " + level->ExtraCustomersDataFileName + " holds no customer");
        } else {
            int32_t added = 0;
            // A pause goes in with the customer after it, so that a customer left out
            // leaves no pause of theirs behind.
            std::vector<Customer> pauses;
            // With a bonus of 2 and a pool of A, pause, B, pause, C, where B cannot be served, the
            // level gains A, pause, C: B takes the pause before it away, and C brings its own.
            for (const auto& entry : extra->Customers) {
                // Tested before the entry is looked at, so pauses after the last customer needed
                // are not added.
                if (added >= bonus.ExtraCustomers) {
                    break;
                }
                if (entry.IsDelay) {
                    pauses.push_back(entry);
                    continue;
                }
                if (!CanBeServed(entry)) {
                    pauses.clear();
                    continue;
                }
                level->Customers.insert(level->Customers.end(), pauses.begin(), pauses.end());
                pauses.clear();
                level->Customers.push_back(entry);
                ++added;
            }
            if (added < bonus.ExtraCustomers) {
                // The pool ran out: its last pauses go in as they always have.
                level->Customers.insert(level->Customers.end(), pauses.begin(), pauses.end());
            }
            // Single precision, as the level time has always been extended.
            const float share = static_cast<float>(extra->Time) / static_cast<float>(poolCustomers);
            // The share is taken over every customer in the pool, servable or not, but paid out
            // for those added. With a pool time of 90 and 4 customers each is worth 22.5; 3 added
            // give 67.5, which is cut to 67.
            const float extraTime = share * static_cast<float>(added);
            level->Time += static_cast<int32_t>(std::trunc(extraTime));
        }
    }
    level->CustomerTipRatio += bonus.TipRatio;
    // Comes after the extra customers are appended, so they get the time bonuses too. Pauses keep
    // the values they were read with.
    for (auto& customer : level->Customers) {
        if (!customer.IsDelay) {
            customer.Time += bonus.Time;
            customer.TipMaxSeconds += bonus.TipTime;
        }
    }
    const auto* progress = StageHost::Progress();
    if (progress && progress->LevelsStars && static_cast<int32_t>(progress->LevelsStars->size()) >= LevelNumber) {
        level->ExtraRewards.reset();
    }
    return level;
}

Routine GameplaySceneInitializer::InitializeGameplay() {
    // Read once up front: the fades change just the playing volume, and this value is both where
    // the fade out starts and where the fade in ends.
    const float m = SoundManager::MusicVolume;
    if (SceneManager::IsSceneLoaded(MainMenuSceneName)) {
        // Read before any scene is unloaded, so that on failure ReturnToStage still finds the
        // stage scene to go back to.
        GameplayManager::LevelConfig = LoadLevel(_stage);
        if (!GameplayManager::LevelConfig) {
            ReturnToStage();
            co_return;
        }
        co_await WaitForSeconds{1.0f};
        const std::string stageName = EnumName(_stage);
        // The scenes go when the music has faded out. The unloads are not awaited by handle; the
        // waits below allow for them.
        FadeMusic(m, 0).OnComplete([stageName] {
            SceneManager::UnloadSceneAsync(stageName);
            SceneManager::UnloadSceneAsync(MainMenuSceneName);
        });
        // The first wait is as long as the fade, and the second leaves half a second more for the
        // unloads.
        co_await WaitForSeconds{0.5f};
        co_await WaitForSeconds{0.5f};
    } else {
        // A restart has no file to fall back on here: without the kept config it can only go back.
        if (!GameplayManager::LevelConfig) {
            Log::Error("The level cannot restart: no level was loaded");
            ReturnToStage();
            co_return;
        }
        co_await WaitForSeconds{0.5f};
    }
    if (_soundManager) {
        _soundManager->SetActive(true);
    }
    Ref<GameplaySceneInitializer> self(this);
    // The level starts from the fade's completion, not from this routine, which has ended by then.
    // The loading page is closed after StartLevel, so the level is set up behind it.
    FadeMusic(0, m).OnComplete([self, m] {
        SetPlayingMusicVolume(m);
        if (GameplayManager::Instance) {
            GameplayManager::Instance->StartLevel(LevelNumber);
        }
        if (self && self->_loadingPage) {
            self->_loadingPage->DisablePopup();
        }
    });
}

Tween& GameplaySceneInitializer::FadeMusic(float from, float to) {
    // The tween outlives this call, so its value lives in a shared pointer held by both the getter
    // and the setter. The reference returned lets the caller attach OnComplete.
    auto volume = std::make_shared<float>(from);
    auto& tween = Tweens::To([volume] { return *volume; },
                             [volume](const float& v) {
                                 *volume = v;
                                 SetPlayingMusicVolume(v);
                             },
                             to, FadeSeconds, this);
    return tween;
}

void GameplaySceneInitializer::ReturnToStage() {
    if (_loadingPage) {
        _loadingPage->DisablePopupWithoutTweening();
    }
    const std::string stageName = EnumName(_stage);
    // After a failed first load the stage scene is still there, so it becomes active again and
    // just the level scene is unloaded. On a restart it is normally gone, and the main menu is
    // loaded in its place.
    if (Scene* stageScene = SceneManager::GetSceneByName(stageName)) {
        SceneManager::SetActiveScene(stageScene);
        SceneManager::UnloadSceneAsync(stageName + "Gameplay");
    } else if (SceneManager::HasScene(MainMenuSceneName)) {
        SceneManager::LoadScene(MainMenuSceneName);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    // These match the initial values in the class.
    GameplaySceneInitializer::LevelNumber = 1;
    GameplaySceneInitializer::LevelFileName.clear();
    GameplaySceneInitializer::PlayedStage = Pelmora::Models::Stage::Tarvashi;
}};
} // namespace
