/*
 * Declares an interstitial slot that holds the loaded ad, the callbacks of the latest show and the
 * number of retries left. RequestAd refills that number while Request only loads, so a retry can
 * load again without renewing its own allowance.
 */
#pragma once
#include <memory>

#include "engine/Routine.h"
#include "platform/AdMob.h"
#include "shop/AdModelBase.h"

// The AdMob interstitial slot: one ad loaded per process, failed loads retried while a
// level is played.
class AdmobInterstitialAdPlacement : public InterstitialAdPlacement {
public:
    AdmobInterstitialAdPlacement(Pelmora::Models::AdPlacement placement, std::string id)
        : InterstitialAdPlacement(Pelmora::Models::AdNetwork::Admob, placement, std::move(id)) {}

    void RequestAd() override;
    void ShowAd(std::function<void()> onOpen, std::function<void()> onClose, std::function<void()> onError) override;

    static constexpr float RetryDelaySeconds = 6;
    int32_t RemainedRetryAttemptsCount() const { return _remainedRetryAttemptsCount; }

private:
    void Request();
    void OnLoadFailed(const std::string& error);
    static engine::Routine RetryRoutine(std::weak_ptr<int> alive, AdmobInterstitialAdPlacement* self);

    // Set by a successful load; from then on Request returns without loading.
    std::shared_ptr<platform::admob::InterstitialAd> _interstitialAd;
    std::function<void()> _onAdShownEvent;
    std::function<void()> _onAdClosedEvent;
    int32_t _retryAttemptsCount = 5;
    // Counts down by one just before each retry; at 0 a failed load is left as it is.
    int32_t _remainedRetryAttemptsCount = 5;
    bool _isLoading = false;  // one load at a time
};
