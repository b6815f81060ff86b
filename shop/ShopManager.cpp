#include "shop/ShopManager.h"
#include "engine/Runtime.h"

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { ShopManager::Instance = nullptr; }};
} // namespace
