#pragma once
#include <optional>

#include "Models/WelcomeBackReward.h"
#include "engine/Component.h"
#include "engine/Routine.h"

// The coins and gems the server grants a player who comes back after a while, shown in the
// reward popup once the player is logged in. It goes before the other login rewards: the
// daily reward and the daily leaderboard's reward wait while it is due or on screen.
class WelcomeBackRewardManager : public engine::Component {
public:
    static constexpr const char* TitleKey = "reward_popup_welcome_back_reward_title";
    static constexpr const char* DescriptionKey = "reward_popup_welcome_back_reward_description";

    // This login's reward, until it is credited (null: none).
    static inline std::optional<Pelmora::Models::WelcomeBackReward> WelcomeBackReward;

    // Takes the reward of the latest login from what the login handed over (once per login).
    static void TakeLoginReward();
    // True while the reward is due or its popup is open.
    static bool IsPending();
    static void ResetStatics();
    // True while a tutorial runs (its blocker and a login reward's popup would cover each
    // other) or a stage is open over the menu (whose popups are hidden then).
    static bool IsMenuBusy();

private:
    void Start() override;
    void OnDestroy() override;
    engine::Routine ShowRoutine();

    // The popup shows this manager's reward (it was credited as it opened).
    static inline bool _isShowing = false;
};
