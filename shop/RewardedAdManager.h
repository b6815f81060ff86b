#pragma once
#include <functional>
#include <vector>

#include "Models/AdPlacement.h"

// Rewarded ads. Default until the ad networks are built: no ad is ever loaded or shown, so
// no reward callback runs; the requested placements are kept for the tests of callers.
class RewardedAdManager {
public:
    static void RequestRewardedAd(Pelmora::Models::AdPlacement placement) { DefaultRequestedPlacements.push_back(placement); }

    template <class Response>
    static void ShowRewardedAd(Pelmora::Models::AdPlacement placement, std::function<void(const Response&)>,
                               std::function<void()> onClose = nullptr) {
        DefaultShownPlacements.push_back(placement);
        if (onClose) {
            onClose();
        }
    }

    static inline std::vector<Pelmora::Models::AdPlacement> DefaultRequestedPlacements;
    static inline std::vector<Pelmora::Models::AdPlacement> DefaultShownPlacements;
};
