/*
 * Stores the server's network order, then starts TapsellPlus, AdMob and Adivery in that sequence
 * with the fixed account values. Position later answers from the stored order, which each
 * Initialize replaces and a reset of the engine's statics empties.
 */
#include "shop/AdNetworksInit.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/AdMob.h"
#include "platform/Adivery.h"
#include "platform/TapsellPlus.h"

void AdNetworksInit::Initialize(const std::vector<Pelmora::Models::AdNetwork>& adNetworksInOrder) {
    AdNetworksInOrder = adNetworksInOrder;
    platform::tapsellplus::TapsellPlus::Initialize(
        AdSettings::TapsellPlusAppKey,
        [](const std::string& adNetworkName) { engine::Log::Info(adNetworkName + " Initialized Successfully."); },
        [](const std::string& error) { engine::Log::Info(error); });
    platform::tapsellplus::TapsellPlus::SetGdprConsent(true);
    platform::admob::MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
    platform::admob::MobileAds::Initialize([] {});
    platform::adivery::Adivery::Configure(AdSettings::AdiveryAppId);
}

// A linear search gives the index: with {Admob, Adivery} stored, Adivery gives 1. A network listed
// twice gives its first place, and an empty order gives -1.
int AdNetworksInit::Position(Pelmora::Models::AdNetwork network) {
    auto it = std::find(AdNetworksInOrder.begin(), AdNetworksInOrder.end(), network);
    return it == AdNetworksInOrder.end() ? -1 : static_cast<int>(it - AdNetworksInOrder.begin());
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { AdNetworksInit::AdNetworksInOrder.clear(); }};
} // namespace
