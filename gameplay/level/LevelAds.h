#pragma once
#include <functional>

#include "Models/WatchAdAfterWinLevelResponse.h"

// The ads a kitchen level asks for: the rewarded ad after a won level and the count of
// finished levels the interstitials are spaced by. The shop owns the ad networks above the
// kitchen and registers its answers once for the process (shop/ShopHooks). With nothing
// registered no ad is loaded or shown and no level end is counted.
class LevelAds {
public:
    using AfterWinRewarded = std::function<void(const Pelmora::Models::WatchAdAfterWinLevelResponse&)>;
    struct Answers {
        // Starts loading the after-win ad, as the finish begins.
        void (*requestAfterWinAd)() = nullptr;
        // Shows it; the server's answer to a watched ad goes to `rewarded`, once.
        void (*showAfterWinAd)(AfterWinRewarded rewarded) = nullptr;
        // A level ended with its finish popup open (counted in the finish's store batch).
        void (*levelEnded)() = nullptr;
    };
    static void Register(const Answers& answers);

    static void RequestAfterWinAd();
    static void ShowAfterWinAd(AfterWinRewarded rewarded);
    static void LevelEnded();
};
