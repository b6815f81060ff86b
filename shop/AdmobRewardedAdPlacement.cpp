/*
 * Keeps one AdMob rewarded ad ready by loading the next as soon as the current one closes or fails
 * to show. The close callback waits in the slot, while the reward callback travels with the Show
 * call itself. The end of a show goes through Reset, which destroys the used ad and calls
 * RequestAd again.
 */
#include "shop/AdmobRewardedAdPlacement.h"

#include "engine/Log.h"

using platform::admob::RewardedAd;

void AdmobRewardedAdPlacement::RequestAd() {
    // At most one ad is held or loading, so callers may ask as often as they like.
    if (_rewardedAd || _isLoading) return;
    engine::Log::Info(LogPrefix() + " Admob RewardedAd Requested");
    _isLoading = true;
    RewardedAd::Load(_adPlacementID, [this, alive = Lifetime()](std::shared_ptr<RewardedAd> ad,
                                                                 std::optional<platform::admob::LoadAdError> error) {
        if (alive.expired()) return;
        _isLoading = false;
        if (error || !ad) {
            engine::Log::Info(LogPrefix() + " Admob RewardedAd FailedToLoad: " + (error ? error->message : std::string()));
            return;
        }
        engine::Log::Info(LogPrefix() + " Admob RewardedAd Loaded: " + ad->GetResponseInfo());
        _rewardedAd = ad;
        ad->OnAdFullScreenContentOpened = [prefix = LogPrefix()] { engine::Log::Info(prefix + " Admob RewardedAd Opened"); };
        ad->OnAdFullScreenContentClosed = [this, alive = Lifetime()] {
            if (alive.expired()) return;
            engine::Log::Info(LogPrefix() + " Admob RewardedAd Closed");
            // Taken out first, so that it runs once and may itself start a show that stores a new
            // callback. After Reset only this local is used, because Reset lets go of the ad that
            // owns the running lambda.
            auto onClose = std::move(_onAdClosedEvent);
            _onAdClosedEvent = nullptr;
            Reset();
            if (onClose) onClose();
        };
        ad->OnAdFullScreenContentFailed = [this, alive = Lifetime()](const platform::admob::AdError& e) {
            if (alive.expired()) return;
            engine::Log::Info(LogPrefix() + " Admob RewardedAd Failed: " + e.message);
            auto onClose = std::move(_onAdClosedEvent);
            _onAdClosedEvent = nullptr;
            Reset();
            if (onClose) onClose();
        };
    });
}

bool AdmobRewardedAdPlacement::IsAdReady() { return _rewardedAd && _rewardedAd->CanShowAd(); }

void AdmobRewardedAdPlacement::ShowAd(std::function<void()> onReward, std::function<void()> onClose,
                                      std::function<void()> onError) {
    engine::Log::Info(LogPrefix() + " Admob RewardedAd Show");
    _onAdClosedEvent = std::move(onClose);
    if (IsAdReady()) {
        // The reward lambda uses no slot state, so it needs no lifetime check.
        _rewardedAd->Show([prefix = LogPrefix(), onReward = std::move(onReward)] {
            engine::Log::Info(prefix + " Admob RewardedAd Rewarded");
            if (onReward) onReward();
        });
    } else {
        _onAdClosedEvent = nullptr;
        if (onError) onError();
    }
}

// The pointer must be empty before RequestAd, which would otherwise return at once. A load that
// fails is not repeated, so the slot then stays empty until RequestAd is called again.
void AdmobRewardedAdPlacement::Reset() {
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd.reset();
    RequestAd();
}
