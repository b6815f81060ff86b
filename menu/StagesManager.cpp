#include "menu/StagesManager.h"
#include "engine/Runtime.h"

int StagesManager::DefaultCallCount = 0;

// Default: no stage list exists, so nothing unlocks here.
void StagesManager::InitializeStagesAfterLevelUp() { DefaultCallCount++; }

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    StagesManager::DefaultCallCount = 0;
}};
} // namespace
