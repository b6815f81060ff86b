#pragma once
#include <optional>
#include <string>

#include "Models/NextRewardedAdDetails.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "shell/LocalizeRtlText.h"

// The menu's video-ad section and its billboard: what the next rewarded ad pays, whether it
// is available, loading or ready, and the ad itself, whose reward the server confirms.
class InMenuAdManager : public engine::Component {
public:
    static constexpr const char* NoInternetKey = "video_ad_no_internet";
    static constexpr const char* NoMoreAdsTodayKey = "video_ad_no_more_ads_today";
    static constexpr const char* LoadingKey = "video_ad_status_loading";
    static constexpr const char* ReadyKey = "video_ad_status_ready";

    static inline InMenuAdManager* Instance = nullptr;
    // From the login and from each in-menu ad's answer; none: no in-menu ad is offered.
    static inline std::optional<Pelmora::Models::NextRewardedAdDetails> NextRewardedAdDetails;

    // Rebuilds the section from `NextRewardedAdDetails`.
    void Initialize();
    void SetVideoAdStatus(const std::string& key);
    void OnShowAdButtonClick();

    const std::string& Status() const { return _status; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Button> _showAdButton;
    engine::Ref<engine::GameObject> _availableObject;
    engine::Ref<engine::GameObject> _notAvailableObject;
    engine::Ref<LocalizeRtlText> _rewardsTextLocalize;
    engine::Ref<LocalizeRtlText> _statusTextLocalize;
    engine::Ref<engine::GameObject> _billboardOn;
    engine::Ref<engine::GameObject> _billboardOff;
    engine::Ref<LocalizeRtlText> _billboardStatusTextLocalize;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Routine StartRoutine();
    engine::Routine AvailabilityRoutine(engine::Clock::TimePoint availableAt);

    std::string _status;
    // The one availability routine: a rebuild replaces the one before.
    engine::RoutineHandle _availability;
};
