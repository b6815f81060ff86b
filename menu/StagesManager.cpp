#include "menu/StagesManager.h"

int StagesManager::DefaultCallCount = 0;

// Default: no stage list exists, so nothing unlocks here.
void StagesManager::InitializeStagesAfterLevelUp() { DefaultCallCount++; }
