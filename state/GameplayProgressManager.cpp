#include "state/GameplayProgressManager.h"

// Default until the player-state work lands: nothing to load yet.
void GameplayProgressManager::Initialize() {}
