/*
 * Keeps one rewarded ad loaded ahead of time and replaces it after each show. RequestAd starts a
 * run of attempts, the load callbacks store the ad or try again, and ShowAd plays it; Reset then
 * clears the state and begins the next run.
 */
#include "shop/TapsellRewardedAdPlacement.h"

#include "engine/Log.h"

using platform::tapsellplus::TapsellPlus;

void TapsellRewardedAdPlacement::RequestAd() {
    if (_adModel || _isRequesting) return;
    engine::Log::Info(LogPrefix() + " Tapsell RewardedAd Requested");
    Request();
}

void TapsellRewardedAdPlacement::Request() {
    // The counter lets 0, 1 and 2 through, so after a third failure the slot stays idle until
    // Reset sets it back to 0.
    if (_requestAdAttempts > 2) return;
    ++_requestAdAttempts;
    _isRequesting = true;
    TapsellPlus::RequestRewardedVideoAd(
        _adPlacementID,
        [this, alive = Lifetime()](const platform::tapsellplus::AdModel& model) {
            // `this` may be touched only after this test, since the answer can come once the slot
            // is gone.
            if (alive.expired()) return;
            _isRequesting = false;
            engine::Log::Info(LogPrefix() + " Tapsell RewardedAd Loaded");
            _adModel = model;
        },
        [this, alive = Lifetime()](const platform::tapsellplus::AdNetworkError& error) {
            if (alive.expired()) return;
            // Cleared before the retry because Request returns at the limit without touching the
            // flag, which would then block later requests.
            _isRequesting = false;
            engine::Log::Info(LogPrefix() + " Tapsell RewardedAd Error: " + error.zoneId + " error: " + error.errorMessage);
            Request();
        });
}

bool TapsellRewardedAdPlacement::IsAdReady() { return _adModel.has_value(); }

void TapsellRewardedAdPlacement::ShowAd(std::function<void()> onReward, std::function<void()> onClose,
                                        std::function<void()> onError) {
    engine::Log::Info(LogPrefix() + " Tapsell RewardedAd Show");
    if (!_adModel) {
        Reset();
        if (onError) onError();
        return;
    }
    const std::string zone = _adPlacementID;
    const std::string prefix = LogPrefix();
    TapsellPlus::ShowRewardedVideoAd(
        _adModel->responseId,
        [prefix, zone](const platform::tapsellplus::AdModel&) {
            engine::Log::Info(prefix + " Tapsell RewardedAd Opened: " + zone);
        },
        [prefix, zone, onReward](const platform::tapsellplus::AdModel&) {
            // No Reset here: the ad is still open, and its close callback does that.
            engine::Log::Info(prefix + " Tapsell RewardedAd Rewarded: " + zone);
            if (onReward) onReward();
        },
        [this, alive = Lifetime(), prefix, zone, onClose](const platform::tapsellplus::AdModel&) {
            engine::Log::Info(prefix + " Tapsell RewardedAd Closed: " + zone);
            // Only the reset depends on the slot; the caller is told of the close either way.
            if (!alive.expired()) Reset();
            if (onClose) onClose();
        },
        [this, alive = Lifetime(), prefix, onError](const platform::tapsellplus::AdNetworkError& error) {
            engine::Log::Info(prefix + " Tapsell RewardedAd Error: " + error.errorMessage);
            if (!alive.expired()) Reset();
            if (onError) onError();
        });
}

void TapsellRewardedAdPlacement::Reset() {
    // All three fields must be cleared first, or RequestAd would return at its guard or at the
    // attempt limit.
    _adModel.reset();
    _requestAdAttempts = 0;
    _isRequesting = false;
    RequestAd();
}
