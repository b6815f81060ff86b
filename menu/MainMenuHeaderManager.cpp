#include "menu/MainMenuHeaderManager.h"

// Default: there is no header.
MainMenuHeaderManager* MainMenuHeaderManager::Instance = nullptr;

// Default: no texts to refresh.
void MainMenuHeaderManager::UpdateResources() {}
void MainMenuHeaderManager::UpdateXP() {}
