#include "gameplay/level/FestivalRun.h"

#include "state/GameplayStaticData.h"

namespace {
// The festival's answers: process-wide wiring like a signal's connections, so a test's reset
// of the game's state leaves them in place.
FestivalRun::Answers registered;
} // namespace

void FestivalRun::Register(const Answers& answers) {
    registered = answers;
}

bool FestivalRun::IsOn() {
    return GameplayStaticData::IsFoodFestivalGameplay();
}

bool FestivalRun::IsInGameplay() {
    return registered.isInGameplay && registered.isInGameplay();
}

std::optional<Pelmora::Models::Stage> FestivalRun::StockStage() {
    return registered.stockStage ? registered.stockStage() : std::nullopt;
}
