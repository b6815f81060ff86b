#include "shop/InterstitialAdManager.h"
#include "engine/Runtime.h"

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    InterstitialAdManager::IsBoughtAnyPack = false;
    InterstitialAdManager::DefaultLevelEndCount = 0;
}};
} // namespace
