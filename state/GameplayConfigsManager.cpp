#include "state/GameplayConfigsManager.h"

// Default until the player-state work lands: nothing to load yet.
void GameplayConfigsManager::Initialize() {}
