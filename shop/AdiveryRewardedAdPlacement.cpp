/*
 * Runs one Adivery rewarded placement through a single listener, made on the first request and
 * kept. ShowAd stores the caller's callbacks in the slot, and the listener's error and close
 * events take them out again and call them. The lambdas that use the slot check its lifetime token
 * first, because the service keeps the listener and may call it after the slot is gone.
 */
#include "shop/AdiveryRewardedAdPlacement.h"

#include "engine/Log.h"

using platform::adivery::Adivery;

void AdiveryRewardedAdPlacement::RequestAd() {
    // The listener also marks that the slot was requested, so a repeated call neither prepares the
    // ad nor registers again.
    if (_adListener) return;
    engine::Log::Info(LogPrefix() + " Adivery RewardedAd Requested");
    Adivery::PrepareRewardedAd(_adPlacementID);
    _adListener = std::make_shared<platform::adivery::AdiveryListener>();
    // Copied into the lambdas, so that logging does not need the slot to be alive.
    const std::string prefix = LogPrefix();
    // The service holds the listener for the process; the slot lives as long.
    _adListener->OnError = [this, alive = Lifetime(), prefix](const std::string& placementId, const std::string& reason) {
        engine::Log::Info(prefix + " Adivery RewardedAd Error: " + placementId + " error: " + reason);
        // A show that fails ends without a reward; the caller must not wait on it for good.
        if (alive.expired() || !_onAdClosedEvent) return;
        // Both members are emptied before the call, so onClose may start a new show without its
        // callbacks being wiped here.
        auto onClose = std::move(_onAdClosedEvent);
        _onAdClosedEvent = nullptr;
        _onAdRewardedEvent = nullptr;
        onClose();
    };
    _adListener->OnRewardedAdLoaded = [prefix](const std::string&) {
        engine::Log::Info(prefix + " Adivery RewardedAd Loaded");
    };
    _adListener->OnRewardedAdShown = [prefix](const std::string& placementId) {
        engine::Log::Info(prefix + " Adivery RewardedAd Shown: " + placementId);
    };
    _adListener->OnRewardedAdClosed = [this, alive = Lifetime(), prefix](const std::string& placementId, bool isRewarded) {
        if (alive.expired()) return;
        engine::Log::Info(prefix + " Adivery RewardedAd Closed: " + placementId + " IsRewarded: " +
                          (isRewarded ? "True" : "False"));
        // The callbacks of this show are used once.
        auto onReward = std::move(_onAdRewardedEvent);
        auto onClose = std::move(_onAdClosedEvent);
        _onAdRewardedEvent = nullptr;
        _onAdClosedEvent = nullptr;
        // The reward runs before the close, so the close handler can already count on it. Without
        // a reward only onClose runs.
        if (isRewarded && onReward) onReward();
        if (onClose) onClose();
    };
    Adivery::AddPlacementListener(_adPlacementID, _adListener);
}

bool AdiveryRewardedAdPlacement::IsAdReady() { return Adivery::IsLoaded(_adPlacementID); }

void AdiveryRewardedAdPlacement::ShowAd(std::function<void()> onReward, std::function<void()> onClose,
                                        std::function<void()> onError) {
    engine::Log::Info(LogPrefix() + " Adivery RewardedAd Show");
    // Stored before Show, so that they are in place for whatever event follows. If no ad is loaded
    // they are dropped again and only onError runs.
    _onAdRewardedEvent = std::move(onReward);
    _onAdClosedEvent = std::move(onClose);
    if (Adivery::IsLoaded(_adPlacementID)) {
        Adivery::Show(_adPlacementID);
    } else {
        _onAdRewardedEvent = nullptr;
        _onAdClosedEvent = nullptr;
        if (onError) onError();
    }
}
