#pragma once

// Interstitial ads. Default until the ad networks are built: a level end shows no ad; the
// calls are counted for the tests of callers.
class InterstitialAdManager {
public:
    static inline bool IsBoughtAnyPack = false;
    static void OnLevelEnd() { ++DefaultLevelEndCount; }

    static inline int DefaultLevelEndCount = 0;
};
