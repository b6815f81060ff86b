/*
 * Turns the outcomes of a scripted ad network into the callbacks an AdMob caller expects. A load
 * produces either a new ad object or an error; a show goes through Play, which marks the ad as
 * used and raises its events as the network reports them. The initialisation count and the network
 * are shared by the whole process and go back to their start on a static reset.
 */
#include "platform/AdMob.h"

#include "engine/Runtime.h"

namespace platform::admob {

namespace {
struct State {
    bool mainThreadEvents = false;
    int initializeCount = 0;
};
State& S() {
    static State state;
    return state;
}

template <class Ad, class Callback> void LoadAd(const std::string& adUnitId, Callback callback) {
    Network().Load(adUnitId, [adUnitId, callback = std::move(callback)](AdLoadOutcome outcome) {
        if (!callback) return;
        switch (outcome) {
        // A fill passes an ad and no error; every other outcome passes a null ad and an error, so
        // a callback can test either argument.
        case AdLoadOutcome::Fill: callback(std::make_shared<Ad>(adUnitId), std::nullopt); break;
        case AdLoadOutcome::NoFill: callback(nullptr, LoadAdError{"No fill."}); break;
        default: callback(nullptr, LoadAdError{"Internal error."}); break;
        }
    });
}

const engine::StaticReset resetStatics{[] {
    S() = State{};
    Network().Reset();
}};
} // namespace

ScriptedAdNetwork& Network() {
    static ScriptedAdNetwork network("AdMob");
    return network;
}

void MobileAds::SetRaiseAdEventsOnUnityMainThread(bool onMainThread) { S().mainThreadEvents = onMainThread; }

void MobileAds::Initialize(std::function<void()> onInitialized) {
    ++S().initializeCount;
    if (onInitialized) onInitialized();
}

int MobileAds::InitializeCount() { return S().initializeCount; }

void FullScreenAd::Play(std::function<void()> onReward) {
    // CanShowAd is false from here on, even if the show then fails.
    _used = true;
    // Each handler is copied before it runs: a handler may destroy this ad.
    Network().Show(_adUnitId, [this, alive = std::weak_ptr<bool>(_alive)] {
        if (alive.expired()) return;
        if (auto opened = OnAdFullScreenContentOpened) opened();
    }, [this, alive = std::weak_ptr<bool>(_alive), onReward = std::move(onReward)](AdShowOutcome outcome) {
        // The outcome may come after the ad is gone, so this check must stand before the first
        // member is read.
        if (alive.expired()) return;
        switch (outcome) {
        case AdShowOutcome::Complete: {
            // Copied ahead of the reward, not just ahead of its own call: the reward handler may
            // destroy the ad, and after that no member can be read.
            auto closed = OnAdFullScreenContentClosed;
            if (onReward) onReward();
            if (closed) closed();
            break;
        }
        case AdShowOutcome::ClosedEarly:
            if (auto closed = OnAdFullScreenContentClosed) closed();
            break;
        case AdShowOutcome::Fail:
            if (auto failed = OnAdFullScreenContentFailed) failed(AdError{"The ad could not be shown."});
            break;
        }
    });
}

void RewardedAd::Load(const std::string& adUnitId, LoadCallback callback) { LoadAd<RewardedAd>(adUnitId, std::move(callback)); }
void InterstitialAd::Load(const std::string& adUnitId, LoadCallback callback) {
    LoadAd<InterstitialAd>(adUnitId, std::move(callback));
}

} // namespace platform::admob
