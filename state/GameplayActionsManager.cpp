#include "state/GameplayActionsManager.h"

// Default until the player-state work lands: nothing to load yet.
void GameplayActionsManager::Initialize() {}
