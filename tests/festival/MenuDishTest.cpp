// The festival menu: its dish rows and refrigerator, making a dish (the inventory, the made
// dishes, the queued action, the rewards), the story dialogues, the play button and the
// festival's end while the menu is open.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "festival/FoodFestivalBadge.h"
#include "festival/FoodFestivalDialoguesManager.h"
#include "festival/FoodFestivalDish.h"
#include "festival/FoodFestivalMakeDish.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalMenu.h"
#include "festival/FoodFestivalRawMaterial.h"
#include "festival/FoodFestivalRefrigerator.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/UnclaimedItemsNotification.h"
#include "shell/RewardPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/festival/MenuFestivalTest.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;
using testsupport::FoodFestivalFixture;

namespace {

// Runs against the scripted server of the base class, with a wallet of 1000 coins and 10 gems at
// level 5, so every expected balance below starts from those numbers. The helpers return void
// because gtest's fatal assertions need it; a failed one ends the helper, not the calling test.
class DishTest : public FestivalMenuTest {
protected:
    // The menu opened on a festival with this inventory and these made dishes.
    void OpenFestival(std::vector<M::FoodFestivalRawMaterialCount> inventory = {{1, 3}, {2, 2}},
                      std::vector<int32_t> made = {}) {
        // The wallet and the server's answer must be in place before LoadMenu, since loading the
        // menu is what sends the festival request.
        StartPlayer(1000, 10, 5);
        Answer(Festival(), true, std::move(inventory), std::move(made));
        LoadMenu();
        ASSERT_TRUE(WaitForFestivalReplies(1));
        ASSERT_TRUE(WaitForPictures());
        // The start popup comes up by itself once the festival is loaded. It is closed here, with
        // half a second for it to go, so that the badge click below meets a clear menu.
        ASSERT_TRUE(testsupport::PumpUntil(driver, StartPopupShown));
        FoodFestivalManager::Instance->_eventStartPopup->DisablePopup();
        driver.StepSeconds(0.5f);
        OpenMenuThroughBadge();
        ASSERT_TRUE(Menu()->_popup->IsActive());
    }
    FoodFestivalDish* Row(size_t i) { return Menu()->_dishes.at(i); }
    FoodFestivalMakeDish* MakeDish() { return Menu()->_makeDishArea.get(); }
    FoodFestivalDialoguesManager* Dialogues() { return Menu()->_dialoguesManager.get(); }
    static std::string Amount(FoodFestivalRawMaterial* cell) { return cell->_amountText->text; }
    static engine::Color AmountColor(FoodFestivalRawMaterial* cell) { return cell->_amountBackgroundImage->color; }
    static bool RewardPopupOpen() { return RewardPopup::Instance && RewardPopup::Instance->_popup->IsActive(); }
    // The wait after the claim decides what the caller sees next: 0.1 seconds catches the dialogue
    // while it still fades in, the default 1.5 leaves time for a following popup or dialogue to
    // come up.
    void ClaimReward(float secondsAfter = 1.5f) {
        ASSERT_TRUE(testsupport::PumpUntil(driver, RewardPopupOpen));
        driver.StepSeconds(0.6f);
        RewardPopup::Instance->_claimButton->onClick.Invoke();
        driver.StepSeconds(secondsAfter);
    }
    // The dishes of every FoodFestivalMakeDish sent or still queued, each once.
    std::set<int32_t> MadeDishActions() const {
        // A dish can turn up more than once, in several sent frames or in a frame and the queue,
        // so a set is what makes the comparison independent of the sending moment.
        std::set<int32_t> dishes;
        for (const auto& action : SentMakeDishActions()) dishes.insert(action.DishID);
        for (const auto& action : GameplayActionsManager::GameplayActions()) {
            if (auto* made = dynamic_cast<const M::FoodFestivalMakeDish*>(action.get())) dishes.insert(made->DishID);
        }
        return dishes;
    }
    // Picks the row's dish and makes it, up to its reward popup.
    void Make(size_t row) {
        // Picking the row fills the make-dish area, and the two frames let the button take its new
        // state before it is checked. A dish short of raw materials therefore fails here and not
        // in the wait for the popup.
        Click(&Row(row)->gameObject());
        driver.Step(2);
        ASSERT_TRUE(MakeDish()->_makeDishButton->IsInteractable());
        Click(&MakeDish()->_makeDishButton->gameObject());
        ASSERT_TRUE(testsupport::PumpUntil(driver, RewardPopupOpen));
    }
    void CloseMenu() {
        Menu()->_backButton->onClick.Invoke();
        driver.StepSeconds(1);
    }
    // Taps the dialogue through to its end.
    void ReadDialogue() {
        // Taps are ignored during a fade, so tapping starts only once the fade is over and a line
        // is being typed.
        ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return !Dialogues()->IsFading() && Dialogues()->IsTyping(); }));
        // A line takes two taps, one to complete it and one to move on, so 20 taps cover ten
        // lines. The limit keeps a dialogue that never closes from hanging the test; the fade at
        // the end also stops the loop.
        for (int taps = 0; taps < 20 && Dialogues()->IsShowing() && !Dialogues()->IsFading(); ++taps) {
            Dialogues()->OnScreenClick();
            driver.Step();
        }
        // Leaves time for the closing fade, after which the menu is visible again.
        driver.StepSeconds(1);
    }
};

// The default inventory, three of material 1 and two of material 2, is exactly what the first dish
// needs, so only that row is marked as makeable.
TEST_F(DishTest, TheMenuShowsTheDishesTheRewardAndTheRefrigerator) {
    OpenFestival();
    ASSERT_EQ(Menu()->_dishes.size(), 3u);
    struct Expected {
        const char* name;
        bool canBeMade;
        bool coin, gem;
    };
    // One entry per row, in the festival's dish order. The three rows cover coins only, both
    // rewards, and gems only.
    const Expected rows[] = {{"Tarvashi stew", true, true, false}, {"Kebab wrap", false, true, true},
                             {"Festival feast", false, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(Row(i)->_nameText->text, rows[i].name);
        EXPECT_TRUE(Row(i)->gameObject().activeSelf());
        EXPECT_FALSE(Row(i)->_isMadeUI->activeSelf());
        EXPECT_TRUE(Row(i)->_rewardsObject->activeSelf());
        EXPECT_EQ(Row(i)->_canBeMadeUI->activeSelf(), rows[i].canBeMade);
        EXPECT_EQ(Row(i)->_coinRewardObject->activeSelf(), rows[i].coin);
        EXPECT_EQ(Row(i)->_gemRewardObject->activeSelf(), rows[i].gem);
    }
    EXPECT_EQ(Row(1)->_coinRewardAmountText->text, "150");
    EXPECT_EQ(Menu()->_madeDishesProgressText->text, "0/3");
    EXPECT_FLOAT_EQ(Menu()->_madeDishesBarFillImage->fillAmount, 0);
    EXPECT_EQ(Menu()->_coinRewardText->text, "500");
    EXPECT_EQ(Menu()->_gemRewardText->text, "20");
    // The score is part of a localized text, so only its digit is searched for and the wording may
    // change freely.
    EXPECT_EQ(Menu()->_highscoreTextLocalize->gameObject().GetComponent<engine::Text>()->text.find('7') != std::string::npos,
              true);
    // The area stays hidden until a row is picked.
    EXPECT_FALSE(MakeDish()->gameObject().activeSelf());
    ASSERT_TRUE(TutorialManager::Instance && TutorialManager::Instance->CurrentTutorial());
    EXPECT_EQ(TutorialManager::Instance->CurrentTutorial()->ID, FoodFestivalMenu::IntroTutorialID)
        << "nothing made yet: the festival's tutorial";

    // The refrigerator: the six raw materials in order over their capacity, the rest hidden.
    Click(Find("FoodFestivalMenu", "RefrigeratorButton"));
    driver.Step(2);
    auto* refrigerator = Find("FoodFestivalRefrigerator")->GetComponent<FoodFestivalRefrigerator>();
    ASSERT_NE(refrigerator, nullptr);
    EXPECT_TRUE(refrigerator->_popup->IsActive());
    // More than six cells are required so that the loop below also meets cells without a raw
    // material, which must be hidden.
    ASSERT_GE(refrigerator->_rawMaterials.size(), 12u);
    // Held amount over capacity. Materials the player has none of still get a cell with a zero.
    const char* amounts[] = {"3/20", "2/20", "0/20", "0/10", "0/5", "0/10"};
    for (size_t i = 0; i < refrigerator->_rawMaterials.size(); ++i) {
        FoodFestivalRawMaterial* cell = refrigerator->_rawMaterials[i].get();
        EXPECT_EQ(cell->gameObject().activeSelf(), i < 6) << "cell " << i;
        if (i < 6) {
            EXPECT_EQ(Amount(cell), amounts[i]);
            // No material has reached its capacity here, so no cell has the full colour; 20/20 in
            // the next test does.
            EXPECT_EQ(AmountColor(cell), FoodFestivalRawMaterial::_normalColor);
        }
    }
    refrigerator->_popup->DisablePopup();
    driver.StepSeconds(1);
}

// Two finished runs are reported while the menu is closed, then the menu is opened twice: the
// first time the badge has a count, the second time it has none, as no run lies in between.
TEST_F(DishTest, TheRefrigeratorsBadgeCountsTheRawMaterialsOfRunsSinceTheMenuWasLastOpen) {
    OpenFestival();
    CloseMenu();
    // Calls the manager directly, so no run scene is needed. The score of 5 is below the 7 held
    // already, and only the 9 of the second run shows up as the new highscore.
    FoodFestivalManager::OnFinishRun({{1, 1}, {2, 1}, {3, 1}}, 5);
    FoodFestivalManager::OnFinishRun({{4, 1}, {1, 30}}, 9);
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    UnclaimedItemsNotification* badge = Menu()->_refrigeratorButtonNotification.get();
    EXPECT_TRUE(badge->_badge->activeSelf());
    // Entries are counted, not units or distinct materials: three from the first run plus two from
    // the second make 5, though material 1 is in both and one entry alone brings 30 units.
    EXPECT_EQ(badge->_unclaimedCountText->text, "5");
    EXPECT_NE(Menu()->_highscoreTextLocalize->gameObject().GetComponent<engine::Text>()->text.find('9'), std::string::npos);
    Click(Find("FoodFestivalMenu", "RefrigeratorButton"));
    driver.Step(2);
    auto* refrigerator = testsupport::FindInLoadedScenes("FoodFestivalRefrigerator")->GetComponent<FoodFestivalRefrigerator>();
    // 3 held + 1 + 30 would be 34; the surplus over 20 is dropped.
    EXPECT_EQ(Amount(refrigerator->_rawMaterials[0].get()), "20/20") << "capped by its capacity";
    EXPECT_EQ(AmountColor(refrigerator->_rawMaterials[0].get()), FoodFestivalRawMaterial::_fullColor);
    refrigerator->_popup->DisablePopup();
    CloseMenu();
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_FALSE(badge->_badge->activeSelf()) << "seen";
}

// Follows one dish from the choice of its row to the end of its story. The order matters: the
// wallet and the inventory are checked before the reward is claimed, the row and the progress
// after it.
TEST_F(DishTest, MakingADishUsesItsRawMaterialsRecordsItRewardsItAndTellsTheStoryOnce) {
    OpenFestival();
    // A dish that cannot be made: what is held over what is needed, in the normal colour,
    // and a grey button that does nothing.
    Click(&Row(1)->gameObject());
    driver.Step(2);
    ASSERT_TRUE(MakeDish()->gameObject().activeSelf());
    // The dish needs two of one material and one of another, and the player holds neither.
    EXPECT_EQ(Amount(MakeDish()->_requiredRawMaterials[0]), "0/2");
    EXPECT_EQ(Amount(MakeDish()->_requiredRawMaterials[1]), "0/1");
    EXPECT_EQ(AmountColor(MakeDish()->_requiredRawMaterials[0]), FoodFestivalRawMaterial::_normalColor);
    EXPECT_FALSE(MakeDish()->_makeDishButton->IsInteractable());
    EXPECT_EQ(Row(1)->_bgImage->color, FoodFestivalDish::_selectedDishColor);

    // The first dish: both raw materials held in full.
    Click(&Row(0)->gameObject());
    driver.Step(2);
    EXPECT_EQ(Row(1)->_bgImage->color, engine::Color::White()) << "the earlier choice is let go";
    EXPECT_EQ(Row(0)->_bgImage->color, FoodFestivalDish::_selectedDishColor);
    // In this area an amount is full when it meets the dish's need, so 3/3 counts as full although
    // the refrigerator shows the same three as 3/20.
    EXPECT_EQ(Amount(MakeDish()->_requiredRawMaterials[0]), "3/3");
    EXPECT_EQ(Amount(MakeDish()->_requiredRawMaterials[1]), "2/2");
    EXPECT_EQ(AmountColor(MakeDish()->_requiredRawMaterials[1]), FoodFestivalRawMaterial::_fullColor);
    EXPECT_TRUE(MakeDish()->_makeDishButton->IsInteractable());
    EXPECT_EQ(MakeDish()->_makeDishButtonTextLocalize->TextProperties.Key, FoodFestivalMakeDish::MakeDishButtonKey);

    // Clicks row 0 a second time; the check inside Make proves that this does not undo the choice.
    Make(0);
    // Made: the raw materials used, the dish recorded, both stored, the action queued, and
    // the dish's coins given as its popup opens.
    EXPECT_EQ(FoodFestivalManager::InventoryCount(1), 0);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(2), 0);
    EXPECT_EQ(FoodFestivalManager::MadeDishesIds, std::vector<int32_t>{1});
    // Read back from the preferences, as the manager's memory alone would not show that the change
    // was stored. Both entries remain with a count of zero instead of being removed.
    auto stored = PlayerPrefsManager::GetJson<std::vector<M::FoodFestivalRawMaterialCount>>(
        FoodFestivalManager::RawMaterialsRemainingCountKey);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].Count, 0);
    EXPECT_EQ(PlayerPrefsManager::GetJson<std::vector<int32_t>>(FoodFestivalManager::MadeDishesIdsKey),
              std::vector<int32_t>{1});
    // 1000 + 100 for the first dish, already in the wallet before the claim button is pressed.
    // This dish gives no gems, so the 10 stay.
    EXPECT_EQ(Coin(), 1100);
    EXPECT_EQ(Gem(), 10);
    EXPECT_FALSE(MakeDish()->gameObject().activeSelf());
    // Sending runs over a real socket, so the frame reaches the server some frames after the
    // click.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return !SentMakeDishActions().empty(); }));
    const auto sent = SentMakeDishActions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].FestivalID, FoodFestivalFixture::ID);
    EXPECT_EQ(sent[0].DishID, 1);

    // A short wait on purpose: the checks below need the dialogue shown but its fade not yet
    // finished.
    ClaimReward(0.1f);
    EXPECT_TRUE(Row(0)->_isMadeUI->activeSelf());
    EXPECT_FALSE(Row(0)->_rewardsObject->activeSelf());
    EXPECT_EQ(Menu()->_madeDishesProgressText->text, "1/3");

    // The first dialogue set, half a second later; taps during the fade do nothing.
    ASSERT_TRUE(Dialogues()->IsShowing());
    EXPECT_TRUE(Dialogues()->IsFading());
    Dialogues()->OnScreenClick();
    // Still the first line: the tap during the fade neither completed nor skipped anything.
    EXPECT_EQ(Dialogues()->NextDialogueIndex(), 0);
    ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return !Dialogues()->IsFading(); }));
    // The menu is faded out completely while the story is told and comes back to 1 when it ends.
    EXPECT_FLOAT_EQ(Dialogues()->_menuCanvasGroup->alpha, 0);
    EXPECT_TRUE(Dialogues()->_ravodaObject->activeSelf());
    // The character who is not speaking is greyed; the roles swap with the second line.
    EXPECT_EQ(Dialogues()->_rerorImage->color, Dialogues()->_grayScaleMaterial);
    ASSERT_TRUE(Dialogues()->IsTyping());
    const std::string firstLine = "Our first festival dish! The guests can smell it already.";
    // Holds because the wait above returns as soon as the fade ends, when the line has only begun
    // to appear.
    EXPECT_LT(Dialogues()->_dialogueText->text.size(), firstLine.size());
    Dialogues()->OnScreenClick();  // the whole line at once
    EXPECT_EQ(Dialogues()->_dialogueText->text, firstLine);
    EXPECT_FALSE(Dialogues()->IsTyping());
    Dialogues()->OnScreenClick();  // the next line: Reror speaks
    EXPECT_EQ(Dialogues()->NextDialogueIndex(), 1);
    EXPECT_TRUE(Dialogues()->_rerorObject->activeSelf());
    EXPECT_EQ(Dialogues()->_ravodaImage->color, Dialogues()->_grayScaleMaterial);
    EXPECT_EQ(Dialogues()->_rerorImage->color, Dialogues()->_normalMaterial);
    ReadDialogue();
    EXPECT_FALSE(Dialogues()->IsShowing());
    EXPECT_FLOAT_EQ(Dialogues()->_menuCanvasGroup->alpha, 1);
    // Index 0 is the first dialogue set. The key contains the festival's id, 41 by default in
    // Festival(), so another festival keeps its own progress.
    EXPECT_EQ(PlayerPrefsManager::GetInt(FoodFestivalDialoguesManager::LastSeenDialoguesIndexKey(41)), 0);
    EXPECT_TRUE(Shown("FoodFestivalHelpPopup", "Root")) << "the first dish opens the help";

    // Opened again: the story does not repeat.
    Menu()->_helpPopup->DisablePopup();
    CloseMenu();
    Click(Find("FoodFestivalBadge", "Badge"));
    // Longer than the half second before a dialogue starts, so a repeated story would be visible
    // by now.
    driver.StepSeconds(1.5f);
    EXPECT_FALSE(Dialogues()->IsShowing());
}

// Starts with dish 1 already made according to the server and with enough raw materials for the
// other two, so the second Make completes the menu.
TEST_F(DishTest, TheLastDishAlsoGivesTheAllDishesRewardOnce) {
    OpenFestival({{3, 2}, {4, 3}, {5, 1}, {6, 1}}, {1});
    Make(1);  // two of three
    // 1000 + 150 coins and 10 + 2 gems for the second dish.
    EXPECT_EQ(Coin(), 1150);
    EXPECT_EQ(Gem(), 12);
    ClaimReward();
    ReadDialogue();  // the second set
    EXPECT_FALSE(Shown("FoodFestivalHelpPopup", "Root")) << "only the first dish opens the help";
    // With two of three dishes made there is no further reward waiting behind the claimed one.
    EXPECT_FALSE(RewardPopupOpen());

    Make(2);  // the last: the all-dishes reward first, then the dish's own
    // Both rewards are in the wallet before either popup is claimed. The third dish itself gives 5
    // gems and no coins.
    EXPECT_EQ(Coin(), 1150 + FoodFestivalFixture::AllDishesCoin);
    EXPECT_EQ(Gem(), 12 + FoodFestivalFixture::AllDishesGem + 5);
    // The popups come the other way round from the giving: the dish's own is on show first, the
    // one for all dishes follows its claim.
    EXPECT_EQ(RewardPopup::Instance->_descriptionTextLocalize->TextProperties.Key,
              FoodFestivalMakeDish::MakeDishDescriptionKey);
    ClaimReward();
    ASSERT_TRUE(RewardPopupOpen());
    EXPECT_EQ(RewardPopup::Instance->_descriptionTextLocalize->TextProperties.Key,
              FoodFestivalMakeDish::AllDishesDescriptionKey);
    ClaimReward();
    EXPECT_EQ(Coin(), 1150 + FoodFestivalFixture::AllDishesCoin) << "given once";
    EXPECT_EQ(Gem(), 12 + FoodFestivalFixture::AllDishesGem + 5);
    EXPECT_EQ(FoodFestivalManager::MadeDishesIds, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Menu()->_madeDishesProgressText->text, "3/3");
    // Dish 1 is missing because it came with the server's answer and was not made in this session.
    EXPECT_EQ(MadeDishActions(), (std::set<int32_t>{2, 3})) << "the second waits for the first batch's answer";
}

// A dish is made whole or not at all: every requirement is checked before anything changes.
TEST_F(DishTest, ADishWhoseRawMaterialsAreShortChangesNothing) {
    // Dish 1 needs three of material 1 and two of material 2. The first need is met and the second
    // is one short, so code that deducted while checking would already have taken the three.
    OpenFestival({{1, 3}, {2, 1}});
    const auto& dish = (*FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->Dishes)[0];
    const auto commits = engine::PlayerPrefs::CommitCount();
    // Called directly because the button is disabled for such a dish and would never reach this
    // path.
    EXPECT_FALSE(FoodFestivalManager::OnMakeDishSuccessfully(dish));
    EXPECT_EQ(FoodFestivalManager::InventoryCount(1), 3);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(2), 1);
    EXPECT_TRUE(FoodFestivalManager::MadeDishesIds.empty());
    // An unchanged commit count shows that nothing was written, not even the same values again.
    EXPECT_EQ(engine::PlayerPrefs::CommitCount(), commits);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    Click(&Row(0)->gameObject());
    driver.Step(2);
    EXPECT_FALSE(MakeDish()->_makeDishButton->IsInteractable());
    EXPECT_EQ(Amount(MakeDish()->_requiredRawMaterials[1]), "1/2");
}

TEST_F(DishTest, ThePlayButtonLoadsTheStagesRunSceneOnce) {
    int builds = 0;
    // Replaces the run scene by an empty one that counts how often it is built. The lambda refers
    // to the local counter, so the scene must not be built after this test has returned.
    engine::SceneManager::RegisterScene("TarvashiFoodFestival", [&builds](engine::Scene&) { ++builds; });
    OpenFestival();
    EXPECT_EQ(FoodFestivalMenu::RunSceneName(), "TarvashiFoodFestival");
    Click(Find("FoodFestivalMenu", "PlayButton"));
    // No frame passes between the two clicks, so the second one arrives while the first load is
    // still pending.
    Click(Find("FoodFestivalMenu", "PlayButton"));
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return engine::SceneManager::IsSceneLoaded("TarvashiFoodFestival"); }));
    // Gives a second load, had one been requested, the frames to show up in the count.
    driver.Step(5);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("MenuWithNetwork")) << "loaded on top of the menu";
}

// The refrigerator is opened on top of the menu first, as the end of the festival has to close
// both.
TEST_F(DishTest, TheFestivalsEndClosesTheOpenMenuAndGreysTheBadge) {
    OpenFestival();
    Click(Find("FoodFestivalMenu", "RefrigeratorButton"));
    driver.Step(2);
    ASSERT_TRUE(Shown("FoodFestivalRefrigerator", "Root"));
    // From 2026-01-01 to the festival's end at 2026-01-04 00:00 it is exactly 72 hours.
    engine::Clock::Advance(std::chrono::hours(72));
    driver.StepSeconds(2.5f);
    EXPECT_FALSE(Menu()->_popup->IsActive());
    EXPECT_FALSE(Shown("FoodFestivalRefrigerator", "Root"));
    EXPECT_FALSE(Badge()->IsPlayerInTheEvent());
    EXPECT_FALSE(Badge()->IsAnimating());
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_FALSE(Menu()->_popup->IsActive()) << "an ended festival's menu stays shut";
}

// Here the menu is already closed when the time runs out, so it is the badge click that meets an
// ended festival.
TEST_F(DishTest, ABadgeClickAfterTheFestivalEndedGreysTheBadgeAndOpensNothing) {
    OpenFestival();
    CloseMenu();
    engine::Clock::Advance(std::chrono::hours(72));
    driver.StepSeconds(1);
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_FALSE(Menu()->_popup->IsActive());
    EXPECT_FALSE(Badge()->IsPlayerInTheEvent());
    // The first click opened nothing; a click on the badge once it is grey brings up the loading
    // dialog in place of the menu.
    Click(Find("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    EXPECT_EQ(OpenDialog().first, std::string(FoodFestivalManager::LoadTitleKey));
}

} // namespace
