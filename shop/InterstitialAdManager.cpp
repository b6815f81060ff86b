/*
 * Prepares interstitial ads after login and shows one at a level's end. `GateRoutine` builds the
 * placement list, orders it by ad network and requests an ad in advance if `GatesPass` agrees.
 * `OnLevelEnd` counts the level and goes through `ShowInterstitialAd` to `TryFrom`, which walks
 * the list until an entry shows its ad. The daily count and the levels since the last ad are
 * stored preferences, which the gates read and a shown ad updates.
 */
#include "shop/InterstitialAdManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Networking/AuthenticationManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "shop/AdNetworksInit.h"
#include "shop/AdmobInterstitialAdPlacement.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;

void InterstitialAdManager::Awake() { Instance = this; }

void InterstitialAdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InterstitialAdManager::Start() {
    // The list and the flag are static, so a later instance reuses finished work; the routine runs
    // again if an earlier one was cut short or left the list empty.
    if (_interstitialAdPlacements.empty() || !_isGated) {
        StartCoroutine(GateRoutine());
    }
}

engine::Routine InterstitialAdManager::GateRoutine() {
    _interstitialAdPlacements.clear();
    _interstitialAdPlacements.push_back(std::make_shared<AdmobInterstitialAdPlacement>(
        M::AdPlacement::AfterFinishLevelInterstitial, AdSettings::AdmobInterstitialAdUnitId));
    co_await engine::WaitUntil{[] { return AuthenticationManager::IsAuthenticated(); }};
    // A negative position removes the network's entry; the rest go lowest position first, with
    // ties in the order they were added.
    std::erase_if(_interstitialAdPlacements, [](const auto& p) { return AdNetworksInit::Position(p->AdNetwork()) < 0; });
    std::stable_sort(_interstitialAdPlacements.begin(), _interstitialAdPlacements.end(), [](const auto& a, const auto& b) {
        return AdNetworksInit::Position(a->AdNetwork()) < AdNetworksInit::Position(b->AdNetwork());
    });
    _isGated = true;
    _isPreloadAllowed = GatesPass();
    if (_isPreloadAllowed) {
        RequestInterstitialAd(M::AdPlacement::AfterFinishLevelInterstitial);
    }
}

bool InterstitialAdManager::GatesPass() {
    if (!InterstitialAdConfig) return false;  // no settings at login: no interstitials
    const M::InterstitialAdConfig& config = *InterstitialAdConfig;
    // The `- 1` allows for the level still being played: with `RequiredLevelsToShowAd` at 3, two
    // counted levels pass, since `OnLevelEnd` will add the third. The daily limit is exclusive, so
    // a maximum of 0 blocks every request made here.
    return config.IsActive && !(config.IsOnlyForNonBuyers && IsBoughtAnyPack) && ShownToday() < config.MaxAdCountPerDay &&
           CompletedLevelsAfterLastInterstitialAd() >= config.RequiredLevelsToShowAd - 1;
}

std::string InterstitialAdManager::TodayText() {
    const auto today = std::chrono::floor<std::chrono::days>(engine::Clock::LocalNow());
    const std::chrono::year_month_day date{today};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d 00:00:00", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return text;
}

// The stored count holds only for the stored day, so no reset at midnight is needed: another date,
// or none, reads as 0.
int32_t InterstitialAdManager::ShownToday() {
    if (!PlayerPrefsManager::HasKey(LastShownInterstitialAdDateKey) ||
        PlayerPrefsManager::GetString(LastShownInterstitialAdDateKey, "") != TodayText()) {
        return 0;
    }
    return PlayerPrefsManager::GetInt(ShownInterstitialAdCountKey, 0);
}

int32_t InterstitialAdManager::CompletedLevelsAfterLastInterstitialAd() {
    return PlayerPrefsManager::GetInt(CompletedLevelsKey, 0);
}

void InterstitialAdManager::OnLevelEnd() {
    // Counted before the show, because a shown ad sets the counter back to 0 and this level
    // belongs before it.
    PlayerPrefsManager::SetInt(CompletedLevelsKey, CompletedLevelsAfterLastInterstitialAd() + 1);
    ShowInterstitialAd(M::AdPlacement::AfterFinishLevelInterstitial);
}

void InterstitialAdManager::RequestInterstitialAd(M::AdPlacement placement) {
    auto placements = _interstitialAdPlacements;
    for (const auto& p : placements) {
        if (p->AdPlacement() == placement) p->RequestAd();
    }
}

void InterstitialAdManager::ShowInterstitialAd(M::AdPlacement placement, std::function<void()> onClose) {
    TryFrom(0, placement, std::make_shared<std::function<void()>>(std::move(onClose)));
}

// Tries the first matching entry from `index` on; its last callback continues at `j + 1`, so no
// entry is tried twice. With two matching entries that both fail, the third call starts at 2,
// finds none and runs `onClose`, which may be empty.
void InterstitialAdManager::TryFrom(size_t index, M::AdPlacement placement, std::shared_ptr<std::function<void()>> onClose) {
    std::shared_ptr<InterstitialAdPlacement> entry;
    size_t j = index;
    for (; j < _interstitialAdPlacements.size(); ++j) {
        if (_interstitialAdPlacements[j]->AdPlacement() == placement) {
            entry = _interstitialAdPlacements[j];
            break;
        }
    }
    if (!entry) {
        if (*onClose) (*onClose)();
        return;
    }
    entry->ShowAd(
        [] {
            // The counters change together: one store step.
            engine::PlayerPrefsBatch batch;
            // Read before the new date is stored. If 4 ads were shown yesterday, this gives 0 + 1
            // = 1; with the date written first it would give 5.
            const int32_t shown = ShownToday() + 1;
            PlayerPrefsManager::SetInt(CompletedLevelsKey, 0);
            PlayerPrefsManager::SetInt(ShownInterstitialAdCountKey, shown);
            PlayerPrefsManager::SetString(LastShownInterstitialAdDateKey, TodayText());
        },
        [onClose] {
            if (*onClose) (*onClose)();
        },
        [j, placement, onClose] { TryFrom(j + 1, placement, onClose); });
}

// The stored counters are left alone, so today's limit still holds after a reset.
void InterstitialAdManager::ResetStatics() {
    Instance = nullptr;
    InterstitialAdConfig.reset();
    IsBoughtAnyPack = false;
    _interstitialAdPlacements.clear();
    _isGated = false;
    _isPreloadAllowed = false;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { InterstitialAdManager::ResetStatics(); }};
} // namespace
