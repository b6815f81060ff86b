#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ScriptedAdNetwork.h"

// A stand-in for Adivery: configured with the app id, a rewarded ad is prepared once per
// placement and the service keeps one loaded from then on (it loads the next after every
// show by itself). Listeners of a placement hear its events on the main thread. Tests script
// it through `adivery::Network()`.
namespace platform::adivery {

class AdiveryListener {
public:
    std::function<void(const std::string& placementId, const std::string& reason)> OnError;
    std::function<void(const std::string& placementId)> OnRewardedAdLoaded;
    std::function<void(const std::string& placementId)> OnRewardedAdShown;
    std::function<void(const std::string& placementId, bool isRewarded)> OnRewardedAdClosed;
};

class Adivery {
public:
    static void Configure(const std::string& appId);
    static const std::string& AppId();
    static void PrepareRewardedAd(const std::string& placementId);
    static void AddPlacementListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener);
    static bool IsLoaded(const std::string& placementId);
    static void Show(const std::string& placementId);
};

// The scripted behaviour of the stand-in.
ScriptedAdNetwork& Network();

} // namespace platform::adivery
