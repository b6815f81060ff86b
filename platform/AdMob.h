#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ScriptedAdNetwork.h"

// A stand-in for Google AdMob (the mobile ads service): initialisation, rewarded and
// interstitial ads of an ad unit. Each loaded ad can be shown once; its events arrive on
// the main thread. Tests script it through `admob::Network()`.
namespace platform::admob {

struct LoadAdError {
    std::string message;
};
struct AdError {
    std::string message;
};

class MobileAds {
public:
    static void SetRaiseAdEventsOnUnityMainThread(bool onMainThread);
    static void Initialize(std::function<void()> onInitialized);
    static int InitializeCount();
};

// What both full-screen ad kinds share: the one-shot show and its events.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    bool CanShowAd() const { return !_used && !_destroyed; }
    void Destroy() { _destroyed = true; }
    bool IsDestroyed() const { return _destroyed; }
    const std::string& AdUnitId() const { return _adUnitId; }
    // The response information's text, for the log.
    std::string GetResponseInfo() const { return "AdMob response for " + _adUnitId; }

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

protected:
    explicit FullScreenAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
    // Plays the ad; `onReward` (may be empty) runs when it was watched to the end.
    void Play(std::function<void()> onReward);

private:
    std::string _adUnitId;
    // Expires with the ad: a show that ends after the ad was destroyed raises nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _used = false;
    bool _destroyed = false;
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, LoadCallback callback);
    void Show(std::function<void()> onUserEarnedReward) { Play(std::move(onUserEarnedReward)); }
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId)) {}
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, LoadCallback callback);
    void Show() { Play(nullptr); }
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId)) {}
};

// The scripted behaviour of the stand-in (loads and shows of every unit).
ScriptedAdNetwork& Network();

} // namespace platform::admob
