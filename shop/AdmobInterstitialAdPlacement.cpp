/*
 * Loads an AdMob interstitial, holds it and shows it on demand. RequestAd refills the retry count
 * and calls Request; a failed load goes to OnLoadFailed, which may start a coroutine on the
 * interstitial manager that waits and calls Request again. ShowAd stores the callbacks that the
 * ad's own events call later. Since loads, events and retries can finish after the slot is gone,
 * each checks the lifetime token before it touches the slot.
 */
#include "shop/AdmobInterstitialAdPlacement.h"

#include "engine/Log.h"
#include "gameplay/level/GameplayManager.h"
#include "shop/InterstitialAdManager.h"

using platform::admob::InterstitialAd;

void AdmobInterstitialAdPlacement::RequestAd() {
    _remainedRetryAttemptsCount = _retryAttemptsCount;
    Request();
}

void AdmobInterstitialAdPlacement::Request() {
    // A held ad or a running load ends the call here, so a retry that comes late does no harm.
    if (_interstitialAd || _isLoading) return;
    engine::Log::Info(LogPrefix() + " Admob InterstitialAd Requested");
    _isLoading = true;
    InterstitialAd::Load(_adPlacementID, [this, alive = Lifetime()](std::shared_ptr<InterstitialAd> ad,
                                                                      std::optional<platform::admob::LoadAdError> error) {
        if (alive.expired()) return;
        // Cleared before the result is looked at: a retry after a failure goes through Request,
        // which returns at once while this is set.
        _isLoading = false;
        if (error || !ad) {
            OnLoadFailed(error ? error->message : std::string());
            return;
        }
        engine::Log::Info(LogPrefix() + " Admob InterstitialAd Loaded: " + ad->GetResponseInfo());
        _interstitialAd = ad;
        ad->OnAdFullScreenContentOpened = [this, alive = Lifetime()] {
            if (alive.expired()) return;
            engine::Log::Info(LogPrefix() + " Admob InterstitialAd Opened");
            // Called through a copy, so the function stays alive even if it starts another ShowAd
            // that replaces the member.
            if (auto onOpen = _onAdShownEvent) onOpen();
        };
        ad->OnAdFullScreenContentClosed = [this, alive = Lifetime()] {
            if (alive.expired()) return;
            engine::Log::Info(LogPrefix() + " Admob InterstitialAd Closed");
            if (auto onClose = _onAdClosedEvent) onClose();
        };
        ad->OnAdFullScreenContentFailed = [this, alive = Lifetime()](const platform::admob::AdError& e) {
            if (alive.expired()) return;
            engine::Log::Info(LogPrefix() + " Admob InterstitialAd Failed: " + e.message);
            // A show that fails after it was started is reported as a close, so a caller waiting
            // for the end goes on.
            if (auto onClose = _onAdClosedEvent) onClose();
        };
    });
}

void AdmobInterstitialAdPlacement::OnLoadFailed(const std::string& error) {
    engine::Log::Info(LogPrefix() + " Admob InterstitialAd FailedToLoad: " + error);
    // Retried only while a level is played, and only while the manager is there to run it.
    if (GameplayManager::IsInGameplay && InterstitialAdManager::Instance) {
        InterstitialAdManager::Instance->StartCoroutine(RetryRoutine(Lifetime(), this));
    }
}

// Static, with the token passed by value, because the slot may be destroyed during the wait;
// `self` is used only after the token is checked. With a count of 5, one RequestAd leads to at
// most 6 loads: the first, then five retries that take the count from 5 to 0, each after a 6
// second wait.
engine::Routine AdmobInterstitialAdPlacement::RetryRoutine(std::weak_ptr<int> alive, AdmobInterstitialAdPlacement* self) {
    if (alive.expired() || self->_remainedRetryAttemptsCount <= 0) co_return;
    co_await engine::WaitForSeconds{RetryDelaySeconds};
    if (alive.expired()) co_return;
    --self->_remainedRetryAttemptsCount;
    self->Request();
}

void AdmobInterstitialAdPlacement::ShowAd(std::function<void()> onOpen, std::function<void()> onClose,
                                          std::function<void()> onError) {
    engine::Log::Info(LogPrefix() + " Admob InterstitialAd Show");
    _onAdShownEvent = std::move(onOpen);
    _onAdClosedEvent = std::move(onClose);
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        _interstitialAd->Show();
    } else if (onError) {
        onError();
    }
}
