#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "Models/LeaderboardConfig.h"
#include "Models/PlayersLeaderboard.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "menu/LeaderboardScrollViewCurrentItemController.h"
#include "menu/OutstandingRequest.h"
#include "menu/PlayerLeaderboardItem.h"
#include "menu/ProfileManager.h"
#include "shell/Popup.h"

// The daily leaderboard: its button (and the profile button) shown while the server has
// it on, the ranking asked once per menu load, the rows with the top ranks' rewards, and
// the player's own row kept in sight at the bottom.
class LeaderboardManager : public engine::Component {
public:
    static constexpr const char* IsLeaderboardActiveKey = "IsLeaderboardActive";
    static constexpr const char* IsProfileShownOnLeaderboardOpenKey = "IsProfileShownOnLeaderboardOpen";
    static constexpr float ScrollToTopDelaySeconds = 0.15f;

    // The leaderboard settings of the player's group (none before the first login).
    static std::optional<Pelmora::Models::LeaderboardConfig> LeaderboardConfig();
    // The reward of `rank` (none for ranks outside the configured list).
    static std::optional<Pelmora::Models::GeneralResources> RewardOfRank(int32_t rank);

    void OnLeaderboardButtonClick();
    void Initialize();
    bool IsGettingDataFromServer() const { return _request.IsOutstanding(); }
    const std::optional<Pelmora::Models::PlayersLeaderboard>& DailyLeaderboard() const { return _dailyLeaderboard; }

    // Set by the scene builder.
    engine::Ref<Popup> _leaderboardPopup;
    engine::Ref<Popup> _leaderboardNoInternetPopup;
    engine::Ref<engine::GameObject> _leaderboardButton;
    engine::Ref<engine::GameObject> _profileButton;
    engine::Ref<ProfileManager> _profileManager;
    std::vector<engine::Ref<PlayerLeaderboardItem>> _leaderboardItems;
    std::function<PlayerLeaderboardItem*(engine::GameObject* parent)> _itemTemplate;
    engine::Ref<engine::GameObject> _itemsParent;
    engine::Ref<engine::VerticalLayoutGroup> _itemsLayout;
    engine::Ref<engine::ScrollRect> _leaderboardScrollRect;
    engine::Ref<PlayerLeaderboardItem> _currentPlayerLeaderboardItemCopy;
    engine::Ref<LeaderboardScrollViewCurrentItemController> _scrollViewCurrentItemController;
    float _itemHeight = 130;

private:
    void Start() override;
    engine::Routine ButtonsRoutine();
    engine::Routine ScrollToTopRoutine();
    void ShowButtons(bool active);
    void OnLeaderboard(const Pelmora::Models::PlayersLeaderboard& leaderboard);

    OutstandingRequest _request;
    std::optional<Pelmora::Models::PlayersLeaderboard> _dailyLeaderboard;
};
