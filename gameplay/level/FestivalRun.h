#pragma once
#include <optional>

#include "Models/Stage.h"

// What the kitchen asks of a festival run played in it. The festival sits above the kitchen
// and registers its answers once for the process (festival/FestivalHooks). A festival run is
// on while the item tables were last read for one; with nothing registered its shift never
// begins and it draws on no stage's stock.
class FestivalRun {
public:
    struct Answers {
        // From the end of the run's start popup to its finish.
        bool (*isInGameplay)() = nullptr;
        // The festival's stage, whose stored stock (the refillable food) the run draws on;
        // none when no festival is loaded.
        std::optional<Pelmora::Models::Stage> (*stockStage)() = nullptr;
    };
    static void Register(const Answers& answers);

    // Whether the kitchen is playing a festival run (not a kitchen level).
    static bool IsOn();
    static bool IsInGameplay();
    static std::optional<Pelmora::Models::Stage> StockStage();
};
