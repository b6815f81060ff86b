#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "menu/Achievement.h"
#include "menu/UnclaimedItemsNotification.h"
#include "shell/Popup.h"
#include "state/Configs/Achievement.h"
#include "state/Configs/AchievementAction.h"

// The achievements: one hook adds what gameplay, the wallet and the level report to the
// matching achievements, announces one just completed, and records the change for the
// server in the one open progress action that stage tasks use too. Streaks ("consecutive"
// kinds) go back to zero when broken. The menu's popup lists them and claims rewards.
class AchievementsManager : public engine::Component {
public:
    static constexpr const char* AchievementsFileName = "Achievements";

    // Reads the achievement list again (after the progress store or the configuration changed).
    static void Initialize();
    static void OnAchievementActionDone(Pelmora::Models::AchievementAction action, int32_t amount,
                                        const std::optional<std::string>& target);
    static void ResetConsecutiveAchievement(Pelmora::Models::AchievementAction action);

    static bool IsConsecutive(Pelmora::Models::AchievementAction action);
    // The achievement list (empty when there is no file).
    static const std::vector<Pelmora::Models::Achievement>& AchievementsConfig();
    static int32_t UnclaimedCount();
    // Whether the list has been read since the last reset.
    static bool IsInitialized() { return _isConfigRead; }
    // Uses `achievements` instead of the file, until ResetStatics (tests give their own
    // catalogue this way).
    static void UseAchievementsConfig(std::vector<Pelmora::Models::Achievement> achievements);
    static void ResetStatics();

    void OnAchievementsButtonClick();
    void SetUnclaiemdAchievementsNotification();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    std::vector<engine::Ref<UnclaimedItemsNotification>> _unclaimedAchievementsNotifications;
    std::vector<engine::Ref<::Achievement>> _achievements;
    std::function<::Achievement*(engine::GameObject* parent)> _achievementTemplate;
    engine::Ref<engine::GameObject> _achievementsParent;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void BuildPopup();

    static inline AchievementsManager* _instance = nullptr;
    static inline bool _isConfigRead = false;
    static inline bool _isConfigGiven = false;
    static inline std::vector<Pelmora::Models::Achievement> _achievementsConfig;
    static inline bool _shouldInitializeBeforeActivatePopup = true;
};
