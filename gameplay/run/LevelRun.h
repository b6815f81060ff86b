#pragma once
#include <cstdint>
#include <optional>

#include "Models/Stage.h"

// What the kitchen asks of the run it is played in, a kitchen level or a festival run: the
// one place that tells them apart, so the kitchen's pieces ask a question, not which run it
// is. A festival run is on while the item tables were last read for one. Both loops sit
// above the kitchen's rooms and register their answers once for the process: the kitchen
// level's loop in its own file (gameplay/level/GameplayManager.cpp), the festival in
// festival/FestivalHooks. With nothing registered no shift begins, nothing is charged and
// the level played is Tarvashi's first.
class LevelRun {
public:
    struct FestivalAnswers {
        // From the end of the run's start popup to its finish.
        bool (*isInGameplay)() = nullptr;
        // The festival's stage, whose stored stock (the refillable food) the run draws on;
        // none when no festival is loaded.
        std::optional<Pelmora::Models::Stage> (*stockStage)() = nullptr;
    };
    static void RegisterFestival(const FestivalAnswers& answers);

    struct KitchenLevelAnswers {
        // `GameplayManager::IsInGameplay`: the kitchen level's own shift.
        bool (*isInGameplay)() = nullptr;
        // The kitchen level has ended and counted its totals.
        bool (*isLevelFinished)() = nullptr;
        // The price of food thrown into the bin, taken from the level's money.
        void (*chargeThrownFood)(int32_t money) = nullptr;
        // The stage and level number being played.
        Pelmora::Models::Stage (*playedStage)() = nullptr;
        int32_t (*levelNumber)() = nullptr;
    };
    static void RegisterKitchenLevel(const KitchenLevelAnswers& answers);

    // The stage tasks and the achievements count what is cooked, burnt, served and who leaves
    // (a kitchen level; a festival run counts none of it).
    static bool ReportsStageProgress();
    // Food thrown into the bin costs the level its price (a kitchen level; in a run it is free).
    static bool ChargesThrownFood();
    // An order first seen shows its stage's order tutorial (a kitchen level only).
    static bool ShowsOrderTutorials();
    // The run's shift has begun and not ended: from the end of its start popup to its finish.
    static bool IsInGameplay();
    // The stage whose stored stock the refill portions are; none: the stage the level was
    // chosen from.
    static std::optional<Pelmora::Models::Stage> StockStage();

    // The kitchen level's own shift, whatever run is on (`GameplayManager::IsInGameplay`).
    static bool IsKitchenLevelInGameplay();
    // The kitchen level has ended: nothing more can be thrown away.
    static bool IsLevelFinished();
    // Takes the thrown food's price from the kitchen level's money.
    static void ChargeThrownFood(int32_t money);
    // The stage and level being played (`GameplaySceneInitializer::PlayedStage`, `LevelNumber`).
    static Pelmora::Models::Stage PlayedStage();
    static int32_t LevelNumber();
};
