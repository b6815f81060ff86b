#include "state/LevelUpManager.h"

// Default until the player-state work lands: nothing to load yet.
void LevelUpManager::Initialize() {}
