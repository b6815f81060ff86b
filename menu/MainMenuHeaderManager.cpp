#include "menu/MainMenuHeaderManager.h"
#include "engine/Runtime.h"

// Default: there is no header.
MainMenuHeaderManager* MainMenuHeaderManager::Instance = nullptr;

// Default: no texts to refresh.
void MainMenuHeaderManager::UpdateResources() {}
void MainMenuHeaderManager::UpdateXP() {}
// Default: no counters to fly to, no header to move.
void MainMenuHeaderManager::PlayCoinParticlesAnimation(engine::Vector3) {}
void MainMenuHeaderManager::PlayGemParticlesAnimation(engine::Vector3) {}
void MainMenuHeaderManager::MoveUp() {}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    MainMenuHeaderManager::Instance = nullptr;
}};
} // namespace
