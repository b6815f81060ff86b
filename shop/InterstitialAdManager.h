#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Models/AdPlacement.h"
#include "Models/InterstitialAdConfig.h"
#include "engine/Component.h"
#include "shop/AdModelBase.h"

// Interstitial ads at a level's end. Once per process, after the first login, the server's
// settings and the stored counters decide whether an interstitial is loaded at all; each
// level end then shows it when one is loaded.
class InterstitialAdManager : public engine::Component {
public:
    static constexpr const char* ShownInterstitialAdCountKey = "ShownInterstitialAdCount";
    static constexpr const char* LastShownInterstitialAdDateKey = "LastShownInterstitialAdDate";
    static constexpr const char* CompletedLevelsKey = "CompletedLevelsAfterLastInterstitialAdCount";

    static inline InterstitialAdManager* Instance = nullptr;
    // From the login's split group; none means no interstitials.
    static inline std::optional<Pelmora::Models::InterstitialAdConfig> InterstitialAdConfig;
    // From the login, and true after every purchase the server confirms.
    static inline bool IsBoughtAnyPack = false;

    // Every time the level finish popup opens.
    static void OnLevelEnd();
    static void ShowInterstitialAd(Pelmora::Models::AdPlacement placement, std::function<void()> onClose = nullptr);
    static void RequestInterstitialAd(Pelmora::Models::AdPlacement placement);

    // Interstitials opened today (by the device's local date) and the level ends since the last.
    static int32_t ShownToday();
    static int32_t CompletedLevelsAfterLastInterstitialAd();
    // Today's date as stored ("MM/dd/yyyy 00:00:00", local midnight).
    static std::string TodayText();

    static const std::vector<std::shared_ptr<InterstitialAdPlacement>>& Placements() { return _interstitialAdPlacements; }
    // Whether the gates were read in this process and passed (tests).
    static bool IsPreloadAllowed() { return _isPreloadAllowed; }
    static void ResetStatics();

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Routine GateRoutine();
    static bool GatesPass();
    static void TryFrom(size_t index, Pelmora::Models::AdPlacement placement,
                        std::shared_ptr<std::function<void()>> onClose);

    static inline std::vector<std::shared_ptr<InterstitialAdPlacement>> _interstitialAdPlacements;
    static inline bool _isGated = false;
    static inline bool _isPreloadAllowed = false;
};
