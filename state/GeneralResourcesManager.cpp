#include "state/GeneralResourcesManager.h"

// Default until the player-state work lands: nothing to load yet.
void GeneralResourcesManager::Initialize() {}
