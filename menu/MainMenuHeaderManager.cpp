#include "menu/MainMenuHeaderManager.h"

// Default: there is no header.
MainMenuHeaderManager* MainMenuHeaderManager::Instance = nullptr;

// Default: no texts to refresh.
void MainMenuHeaderManager::UpdateResources() {}
void MainMenuHeaderManager::UpdateXP() {}
// Default: no counters to fly to, no header to move.
void MainMenuHeaderManager::PlayCoinParticlesAnimation(engine::Vector3) {}
void MainMenuHeaderManager::PlayGemParticlesAnimation(engine::Vector3) {}
void MainMenuHeaderManager::MoveUp() {}
