#pragma once
#include <optional>

#include "Models/Stage.h"

// What the kitchen asks of the run it is played in, a kitchen level or a festival run: the
// one place that tells them apart, so the kitchen's pieces ask a question, not which run it
// is. A festival run is on while the item tables were last read for one. The festival sits
// above the kitchen and registers its answers once for the process (festival/FestivalHooks);
// with nothing registered a festival run's shift never begins and it draws on no stage's
// stock.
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
};
