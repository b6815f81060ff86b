/*
 * Passes gameplay's questions and requests about the stage on to one registered set of functions,
 * so the callers need not know who answers. Each pointer is tested first; without one the call
 * gives null, none, a default bonus or false, or does nothing.
 */
#include "gameplay/run/StageHost.h"

namespace {
// The menu's answers: process-wide wiring like a signal's connections, so a test's reset of
// the game's state leaves them in place.
StageHost::Answers registered;
} // namespace

// Replaces the whole set: a pointer left null in `answers` drops the one registered before.
void StageHost::Register(const Answers& answers) {
    registered = answers;
}

// Can be null, so callers test it before reading, as the level map does.
Pelmora::Models::UnlockedStageData* StageHost::Progress() {
    return registered.progress ? registered.progress() : nullptr;
}

std::optional<Pelmora::Models::Stage> StageHost::OpenStage() {
    return registered.openStage ? registered.openStage() : std::nullopt;
}

const Pelmora::Models::UpgradesConfig* StageHost::Upgrades() {
    return registered.upgrades ? registered.upgrades() : nullptr;
}

Pelmora::Models::CustomerStatsIncrease StageHost::RestaurantItemsBonus() {
    return registered.restaurantItemsBonus ? registered.restaurantItemsBonus()
                                           : Pelmora::Models::CustomerStatsIncrease{};
}

bool StageHost::HasBurntFoodBefore() {
    return registered.hasBurntFoodBefore && registered.hasBurntFoodBefore();
}

void StageHost::ReturnStarted() {
    if (registered.returnStarted) {
        registered.returnStarted();
    }
}

// With no function registered this returns false and no scene has been requested.
bool StageHost::OpenStageScene(const std::string& sceneName, Pelmora::Models::OutroPage page) {
    return registered.openStageScene && registered.openStageScene(sceneName, page);
}

void StageHost::SetStageInitialPage(Pelmora::Models::OutroPage page) {
    if (registered.setStageInitialPage) {
        registered.setStageInitialPage(page);
    }
}

bool StageHost::IsOpeningStage() {
    return registered.isOpeningStage && registered.isOpeningStage();
}

void StageHost::ReturnFinished() {
    if (registered.returnFinished) {
        registered.returnFinished();
    }
}

// The signal is separate from the registered set, so listeners can connect before or after
// Register.
engine::Signal<>& StageHost::LevelSceneStarting() {
    static engine::Signal<> signal;
    return signal;
}
