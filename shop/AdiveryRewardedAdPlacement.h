/*
 * Declares a rewarded slot that pairs one long-lived listener with the callbacks of the current
 * show.
 */
#pragma once
#include <memory>

#include "platform/Adivery.h"
#include "shop/AdModelBase.h"

// An Adivery rewarded slot: prepared once (the service keeps an ad loaded afterwards).
class AdiveryRewardedAdPlacement : public RewardedAdPlacement {
public:
    AdiveryRewardedAdPlacement(Pelmora::Models::AdPlacement placement, std::string id)
        : RewardedAdPlacement(Pelmora::Models::AdNetwork::Adivery, placement, std::move(id)) {}

    void RequestAd() override;
    void ShowAd(std::function<void()> onReward, std::function<void()> onClose, std::function<void()> onError) override;
    bool IsAdReady() override;

private:
    // Null until the first RequestAd, then kept; RequestAd tests it to do its work once.
    std::shared_ptr<platform::adivery::AdiveryListener> _adListener;
    // Both callbacks are empty between shows, which tells the error event that no caller is
    // waiting.
    std::function<void()> _onAdRewardedEvent;
    std::function<void()> _onAdClosedEvent;
};
