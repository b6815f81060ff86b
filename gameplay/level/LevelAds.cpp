#include "gameplay/level/LevelAds.h"

#include <utility>

namespace {
// The shop's answers: process-wide wiring like a signal's connections, so a test's reset of
// the game's state leaves them in place.
LevelAds::Answers registered;
} // namespace

void LevelAds::Register(const Answers& answers) {
    registered = answers;
}

void LevelAds::RequestAfterWinAd() {
    if (registered.requestAfterWinAd) {
        registered.requestAfterWinAd();
    }
}

void LevelAds::ShowAfterWinAd(AfterWinRewarded rewarded) {
    if (registered.showAfterWinAd) {
        registered.showAfterWinAd(std::move(rewarded));
    }
}

void LevelAds::LevelEnded() {
    if (registered.levelEnded) {
        registered.levelEnded();
    }
}
