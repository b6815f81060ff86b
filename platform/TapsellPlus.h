#pragma once
#include <functional>
#include <string>

#include "platform/ScriptedAdNetwork.h"

// A stand-in for Tapsell Plus: initialised with the app key, a rewarded video is requested
// per zone and answered with an ad model whose response id can be shown once. Callbacks
// arrive on the main thread. Tests script it through `tapsellplus::Network()`.
namespace platform::tapsellplus {

struct AdModel {
    std::string responseId;
    std::string zoneId;
};
struct AdNetworkError {
    std::string zoneId;
    std::string errorMessage;
};

class TapsellPlus {
public:
    static void Initialize(const std::string& appKey, std::function<void(const std::string& adNetworkName)> onSuccess,
                           std::function<void(const std::string& error)> onFailure);
    static void SetGdprConsent(bool consent);
    static bool GdprConsent();
    static void RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const AdModel&)> onResponse,
                                       std::function<void(const AdNetworkError&)> onError);
    static void ShowRewardedVideoAd(const std::string& responseId, std::function<void(const AdModel&)> onOpened,
                                    std::function<void(const AdModel&)> onRewarded,
                                    std::function<void(const AdModel&)> onClosed,
                                    std::function<void(const AdNetworkError&)> onError);
};

// The scripted behaviour of the stand-in.
ScriptedAdNetwork& Network();

} // namespace platform::tapsellplus
