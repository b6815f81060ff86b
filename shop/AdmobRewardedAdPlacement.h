#pragma once
#include <memory>

#include "platform/AdMob.h"
#include "shop/AdModelBase.h"

// An AdMob rewarded slot: keeps one loaded ad and loads the next right after each show.
class AdmobRewardedAdPlacement : public RewardedAdPlacement {
public:
    AdmobRewardedAdPlacement(Pelmora::Models::AdPlacement placement, std::string id)
        : RewardedAdPlacement(Pelmora::Models::AdNetwork::Admob, placement, std::move(id)) {}

    void RequestAd() override;
    void ShowAd(std::function<void()> onReward, std::function<void()> onClose, std::function<void()> onError) override;
    bool IsAdReady() override;

private:
    void Reset();

    std::shared_ptr<platform::admob::RewardedAd> _rewardedAd;
    std::function<void()> _onAdClosedEvent;
    bool _isLoading = false;  // one load at a time
};
