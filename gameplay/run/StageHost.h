#pragma once
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "Models/UnlockedStageData.h"
#include "engine/Signal.h"
#include "state/Configs/CustomerStatsIncrease.h"
#include "state/Configs/OutroPage.h"
#include "state/Configs/UpgradesConfig.h"

// What a kitchen level asks of the stage it was chosen from, and how it hands the player
// back to that stage. The stage scene and the main menu sit above the kitchen: they register
// their answers once for the process (menu/MenuHooks). Each answer is read at the call, so
// it is as fresh as the menu's own state. With nothing registered (a level played alone) no
// stage is chosen: no progress, no catalogue, no bonus, and the way back loads the stage
// scene by itself.
class StageHost {
public:
    struct Answers {
        // The chosen stage's live progress entry, or null.
        Pelmora::Models::UnlockedStageData* (*progress)() = nullptr;
        // The stage of the open stage scene, or none.
        std::optional<Pelmora::Models::Stage> (*openStage)() = nullptr;
        // The chosen stage's upgrade catalogue, or null.
        const Pelmora::Models::UpgradesConfig* (*upgrades)() = nullptr;
        // Rebuilds the bonus of the stage's finished restaurant-item upgrades and returns it.
        Pelmora::Models::CustomerStatsIncrease (*restaurantItemsBonus)() = nullptr;
        // Whether the chosen stage's burn task has counted a burnt food already.
        bool (*hasBurntFoodBefore)() = nullptr;
        // The way back after the finish, in its order: `returnStarted` before the menu scene
        // loads; `openStageScene(scene, page)` asks the menu to open the stage scene on `page`
        // (false: no menu to ask; the level then loads it and `setStageInitialPage` names the
        // page); `isOpeningStage` while the menu loads it; `returnFinished` once it is shown.
        void (*returnStarted)() = nullptr;
        bool (*openStageScene)(const std::string& sceneName, Pelmora::Models::OutroPage page) = nullptr;
        void (*setStageInitialPage)(Pelmora::Models::OutroPage page) = nullptr;
        bool (*isOpeningStage)() = nullptr;
        void (*returnFinished)() = nullptr;
    };
    static void Register(const Answers& answers);

    static Pelmora::Models::UnlockedStageData* Progress();
    static std::optional<Pelmora::Models::Stage> OpenStage();
    static const Pelmora::Models::UpgradesConfig* Upgrades();
    static Pelmora::Models::CustomerStatsIncrease RestaurantItemsBonus();
    static bool HasBurntFoodBefore();
    static void ReturnStarted();
    static bool OpenStageScene(const std::string& sceneName, Pelmora::Models::OutroPage page);
    static void SetStageInitialPage(Pelmora::Models::OutroPage page);
    static bool IsOpeningStage();
    static void ReturnFinished();

    // A kitchen level's scene starts on top of the menu (raised before the level is read).
    // Order 0: the menu's header moves out of the way.
    static engine::Signal<>& LevelSceneStarting();
};
