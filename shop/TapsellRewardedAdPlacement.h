#pragma once
#include <optional>

#include "platform/TapsellPlus.h"
#include "shop/AdModelBase.h"

// A Tapsell Plus rewarded slot: up to three requests in a row until one answers; a new
// request after each show.
class TapsellRewardedAdPlacement : public RewardedAdPlacement {
public:
    TapsellRewardedAdPlacement(Pelmora::Models::AdPlacement placement, std::string id)
        : RewardedAdPlacement(Pelmora::Models::AdNetwork::Tapsell, placement, std::move(id)) {}

    void RequestAd() override;
    void ShowAd(std::function<void()> onReward, std::function<void()> onClose, std::function<void()> onError) override;
    bool IsAdReady() override;

    int32_t RequestAdAttempts() const { return _requestAdAttempts; }

private:
    void Request();
    void Reset();

    std::optional<platform::tapsellplus::AdModel> _adModel;
    int32_t _requestAdAttempts = 0;
    bool _isRequesting = false;  // one request at a time
};
