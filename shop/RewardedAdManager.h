#pragma once
#include <functional>
#include <vector>

#include "Models/AdPlacement.h"
#include "shell/DialogPopup.h"

// Rewarded ads. Default until the ad networks are built: no ad is ever loaded, so showing
// one tells the player that no ad is available and no reward callback runs; the requested
// placements are kept for the tests of callers.
class RewardedAdManager {
public:
    static constexpr const char* NoAdTitleKey = "dialog_popup_no_available_videoAd_title";
    static constexpr const char* NoAdDescriptionKey = "dialog_popup_no_available_videoAd_description";

    static void RequestRewardedAd(Pelmora::Models::AdPlacement placement) { DefaultRequestedPlacements.push_back(placement); }

    template <class Response>
    static void ShowRewardedAd(Pelmora::Models::AdPlacement placement, std::function<void(const Response&)>,
                               std::function<void()> onClose = nullptr) {
        DefaultShownPlacements.push_back(placement);
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, NoAdTitleKey,
                                                           NoAdDescriptionKey, {});
        }
        if (onClose) {
            onClose();
        }
    }

    static inline std::vector<Pelmora::Models::AdPlacement> DefaultRequestedPlacements;
    static inline std::vector<Pelmora::Models::AdPlacement> DefaultShownPlacements;
};
