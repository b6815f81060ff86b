#include "shop/RewardedAdManager.h"
#include "engine/Runtime.h"

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    RewardedAdManager::DefaultRequestedPlacements.clear();
    RewardedAdManager::DefaultShownPlacements.clear();
}};
} // namespace
