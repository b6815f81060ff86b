/*
 * Checks the stage cards of the main menu, the popup that sells a stage, and the header. A card
 * shows one of three faces, decided by the player's level and by the stages stored as unlocked;
 * buying takes the price, stores the stage and queues one action. A stage is a scene of its own
 * that opens from its card and hides the menu until the player comes back, so a level gained in
 * between is remembered and applied on return. The tests compare what the screen shows with the
 * stored progress, the resources and the action queue.
 */
#include <gtest/gtest.h>

#include "Models/UnlockStage.h"
#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MainMenuManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StagesManager.h"
#include "menu/UnlockStagePopup.h"
#include "shell/DialogPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/MenuTest.h"

namespace M = Pelmora::Models;
using M::GameplayProgress;
using M::UnlockStage;
using engine::SceneManager;

namespace {

// Helpers for the cards and the popup. They look objects up by the naming pattern stage name plus
// "Card", and they need a loaded menu.
class StagesTest : public MenuTest {
protected:
    static bool Face(const std::string& stage, const std::string& face) { return Shown(stage + "Card", face); }
    // Checks all three faces, so a card that shows two at once fails as well as one that shows the
    // wrong one. For "ForSale" the expected values are false, true, false. The std::string makes
    // the comparison one of text; two char pointers would be compared by address.
    static void ExpectFaces(const std::string& stage, const char* face) {
        for (const char* f : {"Unlocked", "ForSale", "Locked"}) {
            EXPECT_EQ(Face(stage, f), std::string(f) == face) << stage << " " << f;
        }
    }
    // Reaches through the stages manager, so LoadMenu has to come first.
    static UnlockStagePopup* Popup() { return StagesManager::Instance->_unlockStagePopup.get(); }
};

TEST_F(StagesTest, ANewPlayerFindsTheFreeStageOpenAndTheWinOfItsFirstLevelIsKept) {
    StartPlayer(0, 0);
    LoadMenu();
    // The first start opens the stage that needs no level and no price, and queues nothing.
    ASSERT_EQ(GameplayProgressManager::GameplayProgress().UnlockedStagesData->size(), 1u);
    // The stage has to be in the store and not just look open on its card, since the win of a
    // level is recorded in the stage's own entry.
    EXPECT_NE(GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi), nullptr);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    ExpectFaces("Tarvashi", "Unlocked");
    ExpectFaces("Kababi", "Locked");
    ExpectFaces("Pizza", "Locked");
    // The header shows the store's values.
    auto* header = MainMenuHeaderManager::Instance;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->_headerCoinText->text, "0");
    EXPECT_EQ(header->_headerLevelText->text, "1");

    OpenStage("Tarvashi");
    ASSERT_NE(StageSceneManager::Instance, nullptr);
    EXPECT_TRUE(StageSceneManager::Instance->_kitchenPopup->IsActive()) << "the play button opens the kitchen";
    // The menu object is switched off while its manager stays alive, which is why its Instance can
    // still be read here.
    EXPECT_FALSE(MainMenuManager::Instance->_mainMenu->activeSelf());
    Click("KitchenPopup", "LevelsTab");
    driver.Step(2);
    auto maps = StageSceneManager::Instance->_levelSelectionPopup->gameObject().GetComponentsInChildren<LevelSelectionPopup>(true);
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_NE(maps[0]->nextLevel(), nullptr);
    // Nothing has been finished, so the map offers level 1.
    EXPECT_EQ(maps[0]->nextLevel()->levelNumber(), 1);

    // The level's win reaches the store now that the stage is open.
    GameplayProgressManager::FinishLevel(M::Stage::Tarvashi, 1, 3);
    // A win for a stage missing from the store is reported in the log, so the log is searched for
    // that message.
    for (const auto& line : LogTexts()) {
        EXPECT_EQ(line.find("is not unlocked"), std::string::npos) << line;
    }
    BackToMenu();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Tarvashi"));
    EXPECT_TRUE(MainMenuManager::Instance->_mainMenu->activeSelf());
    // Reads the saved JSON instead of the manager's data in memory, to prove that the win would
    // survive a restart.
    auto stored = PlayerPrefsManager::GetJson<GameplayProgress>(GameplayProgressManager::PreferenceKey);
    ASSERT_TRUE(stored && stored->UnlockedStagesData && stored->UnlockedStagesData->size() == 1u);
    // The braces make a vector with the single element 3: level 1 has its three stars at index 0,
    // and no other level has an entry.
    EXPECT_EQ(*stored->UnlockedStagesData->at(0).LevelsStars, std::vector<int32_t>{3});

    // Back on the map, level 2 is the open one.
    OpenStage("Tarvashi");
    Click("KitchenPopup", "LevelsTab");
    driver.Step(2);
    // The scene was unloaded in between, so the map found earlier is gone and has to be searched
    // for again.
    maps = StageSceneManager::Instance->_levelSelectionPopup->gameObject().GetComponentsInChildren<LevelSelectionPopup>(true);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->nextLevel()->levelNumber(), 2);

    // A later start unlocks nothing by itself.
    BackToMenu();
    // The second load starts from saved progress. The count staying at 1 shows that the free stage
    // is not added again and no other stage is opened.
    LoadMenu();
    EXPECT_EQ(GameplayProgressManager::GameplayProgress().UnlockedStagesData->size(), 1u);
}

// The player has 400 coins, 3 gems and level 3, which puts Kababi on sale but leaves Pastry
// locked. The price of 500 coins is first out of reach and then covered after a gift of 200.
TEST_F(StagesTest, BuyingAStageTakesItsPriceOnceAndALockedStageCannotBeBought) {
    StartPlayer(400, 3, 3);
    LoadMenu();
    ExpectFaces("Kababi", "ForSale");  // exactly at its level
    ExpectFaces("Pastry", "Locked");

    // Not enough coins: the dialog offers the shop, nothing changes.
    Click("KababiCard", "BuyButton");
    ASSERT_TRUE(Popup()->_popup->IsActive());
    EXPECT_TRUE(Popup()->_coinGroup->activeSelf());
    EXPECT_FALSE(Popup()->_gemGroup->activeSelf());
    EXPECT_FALSE(Popup()->_plusIcon->activeSelf()) << "a price of coins only";
    EXPECT_EQ(Popup()->_coinText->text, "500");
    // Lets the popup finish opening before its button is used.
    driver.Step(30);
    Click("UnlockStagePopup", "BuyButton");
    EXPECT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_EQ(DialogPopup::Instance->_titleTextLocalize->TextProperties.Key, "dialog_popup_not_enough_resources_title");
    // A refused purchase must leave no trace in the stage data, the queue or the coins.
    EXPECT_EQ(GameplayProgressManager::GetUnlockedStageData(M::Stage::Kababi), nullptr);
    EXPECT_EQ(Queued(UnlockStage::Key), 0);
    EXPECT_EQ(Coin(), 400);
    // Declines the shop; the unlock popup underneath stays open and is used again below.
    DialogPopup::Instance->OnNoButtonClick();
    driver.Step(30);

    // Enough: a double tap buys once.
    GeneralResourcesManager::GiveRewardToPlayer(200, 0);
    Click("UnlockStagePopup", "BuyButton");
    // Comes before the frames that let the popup close, so the handler has to recognise that the
    // offer has already been used.
    Click("UnlockStagePopup", "BuyButton");
    driver.Step(30);
    EXPECT_NE(GameplayProgressManager::GetUnlockedStageData(M::Stage::Kababi), nullptr);
    ASSERT_EQ(Queued(UnlockStage::Key), 1);
    EXPECT_EQ(static_cast<const UnlockStage*>(LastQueued(UnlockStage::Key))->Stage, M::Stage::Kababi);
    // 400 + 200 - 500 = 100. The gems stay at 3 because the price is in coins.
    EXPECT_EQ(Coin(), 100);
    EXPECT_EQ(Gem(), 3);
    EXPECT_FALSE(Popup()->_popup->IsActive());
    ExpectFaces("Kababi", "Unlocked");
    // Two stages: the free Tarvashi and the one just bought.
    EXPECT_EQ(GameplayProgressManager::GameplayProgress().UnlockedStagesData->size(), 2u);

    // A locked card shows the level it needs, grey and without a buy button.
    Click("PastryCard", "LockButton");
    ASSERT_TRUE(Popup()->_popup->IsActive());
    EXPECT_FALSE(Popup()->_buyButton->activeSelf());
    EXPECT_TRUE(Popup()->_requiredLevelGroup->activeSelf());
    EXPECT_EQ(Popup()->_requiredLevelTextLocalize->TextProperties.Key, "unlock_stage_required_level");
    EXPECT_EQ(Popup()->_stageImage->color, UnlockStagePopup::GrayScaleColor);
    Popup()->OnBuyButtonClick();  // the handler without an offer does nothing
    EXPECT_EQ(GameplayProgressManager::GetUnlockedStageData(M::Stage::Pastry), nullptr);
    EXPECT_EQ(Queued(UnlockStage::Key), 1);
    EXPECT_EQ(Coin(), 100);

    // A tap anywhere on a locked card opens the same popup: its picture, its name, a corner.
    Popup()->_popup->DisablePopup();
    driver.Step(30);
    const engine::Rect card = Find("PastryCard")->GetComponent<engine::RectTransform>()->screenRect();
    // Three points on one card, each likely to be covered by a different child. The last lies a
    // tenth of the width and height in from the card's origin: on a card 300 wide starting at x
    // 100 that is x 130.
    const engine::Vector2 places[] = {Find("PastryCard", "Picture")->GetComponent<engine::RectTransform>()->screenRect().Center(),
                                      Find("PastryCard", "Name")->GetComponent<engine::RectTransform>()->screenRect().Center(),
                                      {card.x + card.width * 0.1f, card.y + card.height * 0.1f}};
    for (const engine::Vector2& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        ASSERT_FALSE(Popup()->_popup->IsActive());
        // A tap by position goes to whatever lies there, so a picture or a name that swallowed the
        // touch would show up here.
        driver.Tap(at);
        driver.Step(2);
        ASSERT_TRUE(Popup()->_popup->IsActive());
        EXPECT_FALSE(Popup()->_buyButton->activeSelf());
        EXPECT_EQ(Popup()->_requiredLevelTextLocalize->TextProperties.Key, "unlock_stage_required_level");
        // Each round has to end with the popup gone, or the next tap would land on it instead of
        // on the card.
        Popup()->_popup->DisablePopup();
        driver.Step(30);
    }
}

// Covers both ways a card gets refreshed: at once while the menu is showing, and on return when a
// stage was over it.
TEST_F(StagesTest, ALevelUpShowsNewStagesForSaleAtOnceOrWhenTheMenuShowsAgain) {
    StartPlayer(0, 0, 2, 0);
    LoadMenu();
    ExpectFaces("Kababi", "Locked");
    const int32_t required = LevelUpManager::NextLevelRequiredXP();
    ASSERT_GT(required, 0);
    // Exactly the required amount is enough for the next level, so the threshold itself counts.
    LevelUpManager::GiveXPToPlayer(required);
    EXPECT_EQ(Level(), 3);
    // No frames are stepped between the level-up and this check; the cards change within the call.
    ExpectFaces("Kababi", "ForSale");

    // With a stage scene over the menu the cards wait for the way back.
    PlayerPrefsManager::SetInt(LevelUpManager::LevelKey, 5);
    OpenStage("Tarvashi");
    // The level was written straight to the preferences, past the manager, so it is initialised
    // again before its next requirement is read.
    LevelUpManager::Initialize();
    const int32_t next = LevelUpManager::NextLevelRequiredXP();
    ASSERT_GT(next, 0);
    LevelUpManager::GiveXPToPlayer(next);
    EXPECT_EQ(Level(), 6);
    // Marks the cards as out of date while the menu is hidden. Coming back has to both refresh
    // them and clear the mark; if it stayed set, the refresh would still be owed.
    EXPECT_TRUE(StagesManager::MustBeInitialized);
    BackToMenu();
    EXPECT_FALSE(StagesManager::MustBeInitialized);
    ExpectFaces("Pastry", "ForSale");
}

TEST_F(StagesTest, TheCloudsDriftInAsTheMenuOpensThenSwayAndDriftInAgainAfterAStage) {
    StartPlayer(0, 0, 2);
    LoadMenu();
    auto* menu = MainMenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->_cloudsAnimator, nullptr);
    EXPECT_TRUE(menu->_cloudsAnimator->IsInState(MainMenuManager::CloudsIntroState));
    // Looks the cloud up on each call and returns its current position, so the values below can be
    // compared over time.
    auto x = [] { return Find("Clouds", "Cloud1")->GetComponent<engine::RectTransform>()->anchoredPosition.x; };
    const float start = x();
    driver.StepSeconds(1);
    const float during = x();
    EXPECT_GT(during, start) << "drifting in from the left";
    // Three seconds in total since the first reading, after which the intro has to be over.
    driver.StepSeconds(2);
    EXPECT_FALSE(menu->_cloudsAnimator->IsInState(MainMenuManager::CloudsIntroState));
    const float settled = x();
    driver.StepSeconds(4);
    // Any difference will do, since the sway can go either way.
    EXPECT_NE(x(), settled) << "swaying";

    // Back from a stage, they drift in again.
    OpenStage("Tarvashi");
    BackToMenu();
    driver.Step(2);
    EXPECT_TRUE(menu->_cloudsAnimator->IsInState(MainMenuManager::CloudsIntroState));
    // Compared with the position one second into the first intro: two frames into the new one, the
    // cloud has to be further left, which shows that it started over.
    EXPECT_LT(x(), during);
}

// The second click comes while the first load may still be under way, so the menu has to remember
// that a stage is already being opened.
TEST_F(StagesTest, ThePlayButtonPressedTwiceLoadsTheStageOnce) {
    StartPlayer(0, 0);
    LoadMenu();
    Click("TarvashiCard", "PlayButton");
    Click("TarvashiCard", "PlayButton");
    ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance->IsStageSceneLoaded(); }, 20));
    int stageScenes = 0;
    // Counts by name over all loaded scenes, because a second copy would not be visible through
    // the check for a loaded stage.
    for (auto* scene : engine::SceneManager::AllLoadedScenes()) stageScenes += scene->name() == "Tarvashi" ? 1 : 0;
    EXPECT_EQ(stageScenes, 1);
}

TEST_F(StagesTest, TheHeaderShowsTheExperienceFractionOrTheMaxLevel) {
    StartPlayer(12, 7, 1, 0);
    LoadMenu();
    // One frame only: the header has to be caught in the middle of its slide further down, and no
    // more frames are stepped until then.
    driver.Step();
    auto* header = MainMenuHeaderManager::Instance;
    ASSERT_NE(header, nullptr);
    const int32_t required = LevelUpManager::NextLevelRequiredXP();
    ASSERT_GT(required, 0);
    // Integer halving rounds down, and the text and the bar are both expected to use the rounded
    // value. If 25 were required, the text would be "12/25" and the bar 0.48.
    PlayerPrefsManager::SetInt(LevelUpManager::XPKey, required / 2);
    // A direct write to the preferences does not reach the header, so it is told to read the value
    // again.
    header->UpdateXP();
    EXPECT_EQ(header->_headerXPText->GetComponent<engine::Text>()->text, std::to_string(required / 2) + "/" + std::to_string(required));
    EXPECT_NEAR(header->_xpBar->fillAmount, static_cast<float>(required / 2) / static_cast<float>(required), 1e-6);
    // Writing three times the requirement goes past the level-up logic, so the fraction would be 3
    // and has to be capped at 1.
    PlayerPrefsManager::SetInt(LevelUpManager::XPKey, required * 3);  // surplus: the bar stays full
    header->UpdateXP();
    EXPECT_FLOAT_EQ(header->_xpBar->fillAmount, 1.0f);
    EXPECT_EQ(header->_headerGemText->text, "7");
    // The header slides in from above its place.
    EXPECT_GT(header->_rectTransform->anchoredPosition.y, 1.0f) << "still sliding in";
    driver.StepSeconds(1.2f);
    // The slide ends at y 0; the tolerance allows for rounding in the animation.
    EXPECT_NEAR(header->_rectTransform->anchoredPosition.y, 0, 1e-3);
}

} // namespace
