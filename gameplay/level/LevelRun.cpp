#include "gameplay/level/LevelRun.h"

#include "gameplay/level/GameplayManager.h"
#include "state/GameplayStaticData.h"

namespace {
// The festival's answers: process-wide wiring like a signal's connections, so a test's reset
// of the game's state leaves them in place.
LevelRun::FestivalAnswers festival;

bool IsFestivalRun() {
    return GameplayStaticData::IsFoodFestivalGameplay();
}
} // namespace

void LevelRun::RegisterFestival(const FestivalAnswers& answers) {
    festival = answers;
}

bool LevelRun::ReportsStageProgress() {
    return !IsFestivalRun();
}

bool LevelRun::ChargesThrownFood() {
    return !IsFestivalRun();
}

bool LevelRun::ShowsOrderTutorials() {
    return !IsFestivalRun();
}

bool LevelRun::IsInGameplay() {
    if (IsFestivalRun()) {
        return festival.isInGameplay && festival.isInGameplay();
    }
    return GameplayManager::IsInGameplay;
}

std::optional<Pelmora::Models::Stage> LevelRun::StockStage() {
    return IsFestivalRun() && festival.stockStage ? festival.stockStage() : std::nullopt;
}
