/*
 * Answers questions about the current run from the festival flag, from the functions the two loops
 * registered, or from both. The pointers start as null and each is tested before its call, so a
 * question asked before registration gets a fixed default. Registering again replaces the whole
 * set.
 */
#include "gameplay/run/LevelRun.h"

#include "state/GameplayStaticData.h"

namespace {
// The festival's answers: process-wide wiring like a signal's connections, so a test's reset
// of the game's state leaves them in place.
LevelRun::FestivalAnswers festival;
LevelRun::KitchenLevelAnswers kitchen;

bool IsFestivalRun() {
    return GameplayStaticData::IsFoodFestivalGameplay();
}
} // namespace

void LevelRun::RegisterFestival(const FestivalAnswers& answers) {
    festival = answers;
}

void LevelRun::RegisterKitchenLevel(const KitchenLevelAnswers& answers) {
    kitchen = answers;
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
    return IsKitchenLevelInGameplay();
}

std::optional<Pelmora::Models::Stage> LevelRun::StockStage() {
    return IsFestivalRun() && festival.stockStage ? festival.stockStage() : std::nullopt;
}

bool LevelRun::IsKitchenLevelInGameplay() {
    return kitchen.isInGameplay && kitchen.isInGameplay();
}

// False also while nothing is registered, so it does not prove that a level is running.
bool LevelRun::IsLevelFinished() {
    return kitchen.isLevelFinished && kitchen.isLevelFinished();
}

// Which run is on is not checked here; ChargesThrownFood answers that.
void LevelRun::ChargeThrownFood(int32_t money) {
    if (kitchen.chargeThrownFood) {
        kitchen.chargeThrownFood(money);
    }
}

Pelmora::Models::Stage LevelRun::PlayedStage() {
    return kitchen.playedStage ? kitchen.playedStage() : Pelmora::Models::Stage::Tarvashi;
}

int32_t LevelRun::LevelNumber() {
    // Levels count from 1, so the default is the first level, not 0.
    return kitchen.levelNumber ? kitchen.levelNumber() : 1;
}
