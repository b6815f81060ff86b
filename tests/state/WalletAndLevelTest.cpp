/*
 * Checks how coins, gems, levels and experience move through the wallet and level managers,
 * reading the outcome back from the stored preferences. The fixture starts from an empty engine,
 * connects the game signals and writes a three-level table for the config manager to load. A test
 * seeds the wallet or the level, applies gains or prices, then compares the stored numbers, the
 * counted achievement reports or the popup that opened. Tests that look at a popup build its scene
 * or shell objects first, because popups are reached through static instances.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Application.h"
#include "menu/AchievementsManager.h"
#include "menu/StagesManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "tests/support/game/ProgressReports.h"
#include "state/GameplayConfigsManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/SceneManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ShellObjects.h"
#include "shell/RewardPopup.h"
#include "shell/Popup.h"
#include "shell/DialogPopup.h"
#include "shell/LocalizeRtlText.h"
#include "tests/support/EngineTest.h"
#include "scenes/GameSignals.h"
#include "engine/Runtime.h"

namespace fs = std::filesystem;
using Pelmora::Models::AchievementAction;

namespace {

// Level 2 costs 100 experience and pays 100 coins and 2 gems; level 3 costs 200 and pays 300
// coins. Level 3 is the last row, so a player there has no next level.
class WalletAndLevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConnectGameSignals();  // the menu, shop and shell hear the floors below, as in the game
        GameplayProgressManager::Initialize();
        progressreports::CountEveryReport(Pelmora::Models::Stage::Tarvashi);
        // Kept under dataDir, so it disappears with the rest of the test's files in TearDown.
        engine::Application::SetAssetsPath((dataDir / "packaged").string());
        fs::path file =
            GameplayConfigsManager::BundleFolder() / "assets/gameplayconfigs/1.0.0/playerlevels.json";
        fs::create_directories(file.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole table is on disk before Initialize below loads the configs.
        std::ofstream(file) << R"([{"level": 1, "requiredXP": 0},
            {"level": 2, "requiredXP": 100, "rewards": {"coin": 100, "gem": 2}},
            {"level": 3, "requiredXP": 200, "rewards": {"coin": 300, "gem": 0}}])";
        GameplayConfigsManager::Initialize();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // These readers go to the stored preferences, not to the managers, so an expectation checks
    // what was really written.
    static int Coin() { return PlayerPrefsManager::GetInt("Coin"); }
    static int Gem() { return PlayerPrefsManager::GetInt("Gem"); }
    static int Level() { return PlayerPrefsManager::GetInt("Level"); }
    static int XP() { return PlayerPrefsManager::GetInt("XP"); }
    // How much the achievements of the action counted.
    static size_t Reports(AchievementAction action) {
        return static_cast<size_t>(progressreports::Achievements(action));
    }
};

TEST_F(WalletAndLevelTest, ANewPlayerStartsAtLevelOneOnce) {
    GeneralResourcesManager::Initialize();
    LevelUpManager::Initialize();
    EXPECT_EQ(Coin(), GeneralResourcesManager::StartCoins());
    EXPECT_EQ(Gem(), GeneralResourcesManager::StartGems());
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(XP(), 0);
    EXPECT_EQ(Reports(AchievementAction::LevelUp), 1u);
    EXPECT_EQ(LevelUpManager::NextLevelRequiredXP(), 100);

    // 5 marks a wallet already in use: a second start must neither put the starting coins back nor
    // count level one as reached again.
    PlayerPrefsManager::SetInt("Coin", 5);
    GeneralResourcesManager::Initialize();
    LevelUpManager::Initialize();
    EXPECT_EQ(Coin(), 5);
    EXPECT_EQ(Reports(AchievementAction::LevelUp), 1u);
}

// 90 + 250 = 340 experience; level 2 takes 100 and leaves 240. That would also pay for level 3
// (200), yet one call raises the level by one only.
TEST_F(WalletAndLevelTest, OneLevelUpPerGainAndTheSurplusStays) {
    GeneralResourcesManager::Initialize(0, 0);
    LevelUpManager::Initialize(1, 90);
    EXPECT_FALSE(StagesManager::MustBeInitialized);
    LevelUpManager::GiveXPToPlayer(250);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(XP(), 240);
    // The level's rewards are granted even with no reward popup.
    EXPECT_EQ(Coin(), 100);
    EXPECT_EQ(Gem(), 2);
    EXPECT_EQ(Reports(AchievementAction::LevelUp), 1u);
    EXPECT_EQ(Reports(AchievementAction::WinCoin), 100u) << "one credit of the level's 100 coins";
    EXPECT_TRUE(StagesManager::MustBeInitialized) << "the stage cards are due for a rebuild";
    EXPECT_EQ(LevelUpManager::NextLevelRequiredXP(), 200);

    // A gain of zero still runs the level check: the 240 left over covers the 200 for level 3 and
    // leaves 40.
    LevelUpManager::GiveXPToPlayer(0);
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(XP(), 40);
    EXPECT_EQ(LevelUpManager::NextLevelRequiredXP(), -1);

    // At the top of the table experience accumulates.
    LevelUpManager::GiveXPToPlayer(1000);
    // The total is already 1040 here, so a plain int addition would overflow; the sum must stop at
    // the largest int.
    LevelUpManager::GiveXPToPlayer(2147483647);
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(XP(), 2147483647);
}

TEST_F(WalletAndLevelTest, AMissingLevelTableLeavesThePlayerAtTheTop) {
    // Runs after SetUp has loaded the table, so the level manager is left without one. It must
    // then answer -1, as at the last level, and keep the experience without raising the level.
    engine::Runtime::ResetAll();
    LevelUpManager::Initialize(1, 0);
    EXPECT_EQ(LevelUpManager::NextLevelRequiredXP(), -1);
    LevelUpManager::GiveXPToPlayer(500);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(XP(), 500);
}

TEST_F(WalletAndLevelTest, ALevelUpOpensTheRewardPopupWhichGrantsTheRewardsOnce) {
    engine::SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
    engine::SceneManager::LoadSceneNow("MainMenu");
    ASSERT_TRUE(RewardPopup::Instance);
    GeneralResourcesManager::Initialize(0, 0);
    LevelUpManager::Initialize(1, 90);
    // 90 + 20 = 110 passes the 100 needed for level 2. The coins and gems are checked before the
    // claim, as the level-up itself pays them and the popup only shows them.
    LevelUpManager::GiveXPToPlayer(20);
    EXPECT_TRUE(RewardPopup::Instance->_popup->IsActive());
    EXPECT_EQ(RewardPopup::Instance->_descriptionTextLocalize->TextProperties.Key, "reward_popup_level_up_description");
    EXPECT_EQ(Coin(), 100);
    EXPECT_EQ(Gem(), 2);
    driver.Step(30);
    RewardPopup::Instance->_claimButton->onClick.Invoke();
    driver.Step(30);
    EXPECT_EQ(Coin(), 100) << "claiming does not grant the level's rewards a second time";
    EXPECT_EQ(Level(), 2);
}

TEST_F(WalletAndLevelTest, PricesAreTestedGemsFirstAndAShortfallOffersTheShop) {
    // Puts the dialog in the current scene without loading a full one; CheckHasEnoughResources
    // opens it when a price cannot be met.
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    ASSERT_TRUE(DialogPopup::Instance);
    struct Case {
        int coin, gem, priceCoin, priceGem;
        bool show, enough;
        const char* iconShown;  // null: no dialog
    };
    // With 9 coins and 3 gems against 10 and 5 both fall short, and the gem icon wins. The same
    // wallet with show off gives the same answer but no dialog. Owning exactly the price is
    // enough, and a zero price is met by an empty wallet.
    const Case cases[] = {
        {0, 3, 0, 5, true, false, "GemIcon"},  {9, 0, 10, 0, true, false, "CoinIcon"},
        {9, 3, 10, 5, true, false, "GemIcon"}, {9, 3, 10, 5, false, false, nullptr},
        {10, 5, 10, 5, true, true, nullptr},   {0, 0, 0, 0, true, true, nullptr},
    };
    for (const auto& c : cases) {
        GeneralResourcesManager::Initialize(c.coin, c.gem);
        EXPECT_EQ(GeneralResourcesManager::CheckHasEnoughResources(c.priceCoin, c.priceGem, c.show),
                  c.enough);
        EXPECT_EQ(DialogPopup::Instance->IsActive(), c.iconShown != nullptr);
        if (c.iconShown) {
            EXPECT_EQ(DialogPopup::Instance->_iconImage->sprite, c.iconShown);
            EXPECT_EQ(DialogPopup::Instance->_titleTextLocalize->TextProperties.Key, "dialog_popup_not_enough_resources_title");
            // The dialog has to be fully closed before the next case, which may expect none to be
            // open.
            DialogPopup::Instance->OnNoButtonClick();
            driver.Step(30);  // the closing animation
        }
    }
    // The wallet is empty after the last case, so this shows that an absent price counts as
    // affordable.
    EXPECT_TRUE(GeneralResourcesManager::CheckHasEnoughResources(std::nullopt, true));
}

TEST_F(WalletAndLevelTest, RewardsAndPricesChangeTheWallet) {
    GeneralResourcesManager::Initialize(10, 10);
    GeneralResourcesManager::GiveRewardToPlayer(0, 0);
    // Negative rewards are ignored, not subtracted: the wallet stays at 10 and 10 and no coins are
    // reported as won.
    GeneralResourcesManager::GiveRewardToPlayer(-5, -5);
    EXPECT_EQ(Coin(), 10);
    EXPECT_EQ(Gem(), 10);
    EXPECT_EQ(Reports(AchievementAction::WinCoin), 0u);

    GeneralResourcesManager::GiveRewardToPlayer(50, 0);
    EXPECT_EQ(Reports(AchievementAction::WinCoin), 50u);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions()) << "coins won are not sent as progress";
    GeneralResourcesManager::GiveRewardToPlayer(Pelmora::Models::GeneralResources{0, 4});
    GeneralResourcesManager::GiveRewardToPlayer(std::nullopt);
    EXPECT_EQ(Coin(), 60);
    EXPECT_EQ(Gem(), 14);

    GeneralResourcesManager::DecreasePlayerResources(20, 0);
    GeneralResourcesManager::DecreasePlayerResources(Pelmora::Models::GeneralResources{0, 4});
    EXPECT_EQ(Coin(), 40);
    EXPECT_EQ(Gem(), 10);

    // Sums saturate instead of wrapping.
    GeneralResourcesManager::GiveRewardToPlayer(2147483647, 2147483647);
    EXPECT_EQ(Coin(), 2147483647);
    EXPECT_EQ(Gem(), 2147483647);
}

TEST_F(WalletAndLevelTest, ADecreaseOfNothingWritesNothing) {
    GeneralResourcesManager::Initialize(10, 10);
    // The raw stored text serves as a write detector: it changes whenever the value is written
    // again, even when the number it stands for stays 10.
    std::string before = engine::PlayerPrefs::GetString("Coin");
    GeneralResourcesManager::DecreasePlayerResources(0, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Coin"), before);
    GeneralResourcesManager::DecreasePlayerResources(0, 1);
    EXPECT_NE(engine::PlayerPrefs::GetString("Coin"), before); // both values are written
    EXPECT_EQ(Coin(), 10);
}

} // namespace
