/*
 * Runs the leaderboard button, board and sticky own row against a test server whose answer each
 * server test sets with Configure before the menu loads. A click sends the request, and the tests
 * then pump until the board's popup is active before they read rows. The tests cover a listed
 * player, one listed far down, one outside the list, the buttons' stored flag before login, and
 * the offline popup. The player's local name and avatar take precedence over the server's in the
 * own row.
 */
#include <gtest/gtest.h>

#include "Models/GetLeaderboardsRequest.h"
#include "engine/SceneManager.h"
#include "menu/LeaderboardManager.h"
#include "menu/ProfileManager.h"
#include "menu/ProfileStaticData.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/RewardsTest.h"

namespace M = Pelmora::Models;

namespace {

class LeaderboardTest : public RewardsTest {
protected:
    // The avatar defaults to 2, so a row showing another picture did not take it from the server's
    // entry.
    static M::LeaderboardPlayer Player(int32_t id, const std::string& name, int32_t rank, int32_t score, int32_t avatar = 2) {
        M::LeaderboardPlayer p;
        p.PlayerID = id;
        p.Username = name;
        p.AvatarID = avatar;
        p.Rank = rank;
        p.Score = score;
        return p;
    }
    // Sets both halves of the server's answer: the player's leaderboard configuration and the
    // board itself. Rank and score of the player are strings, separate from the list, so a test
    // can describe a player who has no row.
    void Configure(std::vector<M::LeaderboardPlayer> players, const std::string& yourRank, const std::string& yourScore,
                   bool active = true) {
        ChangeWorld([&](World& w) {
            auto& config = w.player.SplitGroup.emplace().LeaderboardConfig.emplace();
            config.IsActive = active;
            // Rewards by rank, as coins and gems: rank 1 gets 100 coins, rank 2 gets 5 gems, rank
            // 3 gets 50 coins and 2 gems. Ranks past the third have no entry.
            config.DailyLeaderboardTopRanksRewards =
                std::vector<M::GeneralResources>{Resources(100, 0), Resources(0, 5), Resources(50, 2)};
            M::PlayersLeaderboard board;
            board.Players = players;
            board.YourRank = yourRank;
            board.YourScore = yourScore;
            w.leaderboard = board;
        });
    }
    // Null while no MainMenuManager object exists; BoardShown relies on this to be callable at any
    // moment of a pump.
    static LeaderboardManager* Manager() {
        auto* holder = Find("MainMenuManager");
        return holder ? holder->GetComponent<LeaderboardManager>() : nullptr;
    }
    static bool BoardShown() { return Manager() && Manager()->_leaderboardPopup->IsActive(); }
    // The at() throws on an index past the rows, where operator[] would read out of bounds.
    static PlayerLeaderboardItem& Row(size_t i) { return *Manager()->_leaderboardItems.at(i); }
    static PlayerLeaderboardItem& Sticky() { return *Manager()->_currentPlayerLeaderboardItemCopy; }
};

TEST_F(LeaderboardTest, TheRowsShowRanksRewardsAndTheOwnRowAndAGuestIsInvitedToNameItselfOnce) {
    StartPlayer(0, 0, 2);
    // The second name carries a right-to-left override (U+202E) and a right-to-left mark (U+200F).
    // The third entry is the player's own, under a name that must not appear. The last has rank 0,
    // which lies outside the reward list.
    Configure({Player(5, "Sara", 1, 990), Player(6, "Ali\u202Egnp\u200F", 2, 950), Player(PlayerID, "FromServer", 3, 900),
               Player(8, "Reza", 4, 870), Player(9, "Nobody", 0, 10)},
              "3", "900");
    LoadMenuWithServer();
    EXPECT_TRUE(Shown("LeaderboardButton"));
    EXPECT_TRUE(Shown("ProfileButton"));
    EXPECT_EQ(PlayerPrefsManager::GetString(LeaderboardManager::IsLeaderboardActiveKey), "true");

    // A double tap asks once.
    Click("LeaderboardButton");
    Click("LeaderboardButton");
    ASSERT_TRUE(Pump([] { return BoardShown(); }));
    EXPECT_EQ(Requests<M::GetLeaderboardsRequest>().size(), 1u);

    // The expected rows, in list order. The flags follow the configured rewards: rank 3 shows both
    // icons, while ranks 4 and 0 show none. "Alignp" is the second name with its two direction
    // characters removed and its letters left in stored order, and "Guest77" replaces
    // "FromServer".
    const struct {
        const char* rank;
        bool coin, gem;
        const char* name;
    } rows[] = {{"1", true, false, "Sara"}, {"2", false, true, "Alignp"}, {"3", true, true, "Guest77"},
                {"4", false, false, "Reza"}, {"0", false, false, "Nobody"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Row(i).gameObject().activeSelf());
        EXPECT_EQ(Row(i)._rankText->text, rows[i].rank);
        EXPECT_EQ(Row(i)._coinRewardObject->activeSelf(), rows[i].coin);
        EXPECT_EQ(Row(i)._gemRewardObject->activeSelf(), rows[i].gem);
        // Server names are drawn without their direction overrides.
        EXPECT_EQ(Row(i)._usernameText->text, rows[i].name);
        EXPECT_EQ(Row(i)._backgroundImage->color,
                  i == 2 ? PlayerLeaderboardItem::CurrentPlayerItemBGColor : PlayerLeaderboardItem::OtherPlayersItemBGColor);
    }
    EXPECT_EQ(Row(0)._coinRewardAmountText->text, "100");
    EXPECT_EQ(Row(2)._gemRewardAmountText->text, "2");
    EXPECT_EQ(Row(2)._profileImage->sprite, "Avatar1");  // the own avatar, not the server's
    EXPECT_EQ(Row(0)._profileImage->sprite, "Avatar2");

    // The own row is listed: no room is kept for the sticky row.
    EXPECT_EQ(Manager()->_itemsLayout->padding.bottom, 0);
    // The own row is in sight near the top: no sticky copy.
    driver.StepSeconds(0.3f);
    EXPECT_FALSE(Manager()->_scrollViewCurrentItemController->IsCopyShown());

    // "Guest77" is still the default name: the profile opens once.
    auto* profile = Manager()->_profileManager.get();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->_profilePopup->IsActive());
    EXPECT_TRUE(PlayerPrefsManager::HasKey(LeaderboardManager::IsProfileShownOnLeaderboardOpenKey));
    // Both popups have to be closed and given time to finish, or the checks after the next click
    // would see the leftovers of the first opening.
    profile->_profilePopup->DisablePopup();
    Manager()->_leaderboardPopup->DisablePopup();
    driver.Step(40);

    // The held board shows again without a new request, and without the invitation.
    Click("LeaderboardButton");
    driver.Step(30);
    EXPECT_TRUE(BoardShown());
    // The shown-once key stored at the first opening holds the profile back, although the name is
    // still the default.
    EXPECT_FALSE(profile->_profilePopup->IsActive());
    EXPECT_EQ(Requests<M::GetLeaderboardsRequest>().size(), 1u);
}

TEST_F(LeaderboardTest, TheStickyOwnRowShowsWhileTheOwnRowIsOutOfSight) {
    StartPlayer(0, 0, 2);
    std::vector<M::LeaderboardPlayer> players;
    // Rank 25 is the player; the others get ids from 1001 up. The score is 5000 - rank, so the own
    // row has 4975, the same as the score passed to Configure.
    for (int32_t rank = 1; rank <= 30; ++rank) {
        players.push_back(Player(rank == 25 ? PlayerID : 1000 + rank, "P" + std::to_string(rank), rank, 5000 - rank));
    }
    Configure(players, "25", "4975");
    ProfileStaticData::SetUsername("Ravoda");  // no invitation
    LoadMenuWithServer();
    Click("LeaderboardButton");
    ASSERT_TRUE(Pump([] { return BoardShown(); }));
    driver.StepSeconds(0.3f);
    auto* controller = Manager()->_scrollViewCurrentItemController.get();
    EXPECT_TRUE(controller->IsCopyShown());
    EXPECT_EQ(Sticky()._rankText->text, "25");
    EXPECT_EQ(Sticky()._usernameText->text, "Ravoda");
    EXPECT_EQ(Sticky()._backgroundImage->color, PlayerLeaderboardItem::CurrentPlayerItemBGColor);

    // Scrolled to the bottom, the own row is in sight and the copy goes; back up, it returns.
    Manager()->_leaderboardScrollRect->SetNormalizedPosition({0, 0});
    EXPECT_FALSE(controller->IsCopyShown());
    Manager()->_leaderboardScrollRect->SetNormalizedPosition({1, 1});
    EXPECT_TRUE(controller->IsCopyShown());
}

TEST_F(LeaderboardTest, APlayerOutsideTheListSeesTheServersRankAndScoreAllTheTime) {
    StartPlayer(0, 0, 2);
    // The rank holds a line break and markup on purpose, to show what the row does with server
    // text.
    Configure({Player(5, "Sara", 1, 990), Player(6, "Ali", 2, 950)}, "1234\n<b>x</b>", "12");
    ProfileStaticData::SetUsername("Ravoda");
    LoadMenuWithServer();
    Click("LeaderboardButton");
    ASSERT_TRUE(Pump([] { return BoardShown(); }));
    driver.StepSeconds(0.3f);
    EXPECT_TRUE(Manager()->_scrollViewCurrentItemController->IsCopyShown());
    // Room under the last row for the sticky row: the rows' spacing and one row (12 + 130).
    EXPECT_EQ(Manager()->_itemsLayout->padding.bottom, 142);
    // Shown as plain text, on one line, cut to the row.
    EXPECT_EQ(Sticky()._rankText->text, "1234 <b>x</\u2026");
    EXPECT_EQ(Sticky()._scoreText->text, "12");
    // At the bottom a listed player's copy may go, but here no own row can come into sight, so the
    // copy must stay.
    Manager()->_leaderboardScrollRect->SetNormalizedPosition({0, 0});
    EXPECT_TRUE(Manager()->_scrollViewCurrentItemController->IsCopyShown());
    EXPECT_FALSE(Manager()->_profileManager->_profilePopup->IsActive());
}

TEST_F(LeaderboardTest, TheButtonsFollowTheStoredFlagUntilTheLoginThenTheServer) {
    StartPlayer(0, 0, 2);
    // The opposite of what the server will say, so each state of the buttons can be traced to its
    // source. It has to be stored before the menu loads.
    PlayerPrefsManager::SetString(LeaderboardManager::IsLeaderboardActiveKey, "false");
    Configure({}, "", "", true);
    HoldLogin();
    LoadMenuWithServer(false);
    // With the login still held, the stored "false" is all the menu has to go by.
    driver.Step(3);
    EXPECT_FALSE(Shown("LeaderboardButton"));
    EXPECT_FALSE(Shown("ProfileButton"));
    ReleaseLogin();
    ASSERT_TRUE(Pump([] { return Shown("LeaderboardButton"); }));
    EXPECT_TRUE(Shown("ProfileButton"));
    // The server's answer also replaces the stored flag, so the next start begins from it.
    EXPECT_EQ(PlayerPrefsManager::GetString(LeaderboardManager::IsLeaderboardActiveKey), "true");
}

TEST_F(LeaderboardTest, OfflineTheButtonOpensTheNoInternetPopupAndAsksNothing) {
    StartPlayer(0, 0, 2);
    // The plain LoadMenu, without the server used by the other tests.
    LoadMenu();
    Click("LeaderboardButton");
    driver.Step(30);
    EXPECT_TRUE(Manager()->_leaderboardNoInternetPopup->IsActive());
    EXPECT_FALSE(BoardShown());
}

} // namespace
