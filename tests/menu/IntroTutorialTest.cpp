/*
 * Checks the intro tutorial as a new player meets it in the main menu: a welcome after two
 * seconds, then a panel pointing at the play button, and its end once that button opens the stage.
 * Input goes through real taps at the centres of objects on the screen, so the blocker over the
 * menu is tested as well. The tutorial is due at level 1 without experience, and finishing it
 * leaves a mark in the preferences.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "menu/MainMenuManager.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/MenuTest.h"

namespace {

class IntroTutorialTest : public MenuTest {
protected:
    // A missing object fails the test with its path and yields the zero point, so the caller
    // continues without touching a null pointer.
    static engine::Vector2 ScreenCenterOf(const std::string& under, const std::string& name) {
        engine::GameObject* go = Find(under, name);
        EXPECT_NE(go, nullptr) << under << "/" << name;
        return go ? go->GetComponent<engine::RectTransform>()->screenRect().Center() : engine::Vector2{};
    }
    // Gives -1 both when no tutorial runs and when a different one does, so a result of 0 means
    // the intro's own first step.
    static int ShownStep() {
        auto* tutorials = TutorialManager::Instance;
        Tutorial* tutorial = tutorials ? tutorials->CurrentTutorial() : nullptr;
        return tutorial && tutorial->ID == "Intro" ? tutorial->currentStepIndex() : -1;
    }
};

TEST_F(IntroTutorialTest, ANewPlayerIsWelcomedAfterTwoSecondsAndTheTapOnThePlayButtonOpensTheStage) {
    StartPlayer(0, 0, 1, 0);
    LoadMenu();
    ASSERT_NE(TutorialManager::Instance, nullptr);
    // The two waits enclose the two seconds: nothing at 1.8 s, the first step at 2.2 s.
    driver.StepSeconds(1.8f);
    EXPECT_FALSE(TutorialManager::Instance->IsTutorialActive());
    EXPECT_FALSE(Shown("TutorialPopup", "Panel"));

    driver.StepSeconds(0.4f);
    ASSERT_EQ(ShownStep(), 0);
    driver.Step(30);  // the panel's opening
    EXPECT_TRUE(TutorialManager::Instance->_tutorialPopup->_popup->IsActive());
    // Kept as a reference, so the check after the tap reads the key of the next step from the same
    // text object.
    auto& text = *TutorialManager::Instance->_tutorialPopup->_textLocalize;
    EXPECT_EQ(text.TextProperties.Key, "tutorial_Intro_step_0");
    EXPECT_FALSE(text.Text().empty());
    EXPECT_NE(text.Text(), "tutorial_Intro_step_0");  // the row is in the table

    // The welcome goes with a tap anywhere, its own panel too; nothing under it is pressed.
    driver.Tap(TutorialManager::Instance->_tutorialPopup->_rectTransform->screenRect().Center());
    driver.Step(2);
    ASSERT_EQ(ShownStep(), 1);
    EXPECT_FALSE(Shown("SettingsPopup", "Panel"));
    EXPECT_EQ(text.TextProperties.Key, "tutorial_Intro_step_1");

    driver.Step(60);  // the panel's move next to the button
    const engine::Rect panel = TutorialManager::Instance->_tutorialPopup->_rectTransform->screenRect();
    const engine::Rect play = Find("TarvashiCard", "PlayButton")->GetComponent<engine::RectTransform>()->screenRect();
    // The panel must lie wholly above or wholly below the button; an overlap in height counts as
    // covering it, whatever the horizontal positions.
    EXPECT_TRUE(panel.y >= play.y + play.height || panel.y + panel.height <= play.y)
        << "the panel covers the button it points at";
    EXPECT_GE(panel.x, 0) << "the panel runs past the screen's left side";
    EXPECT_LE(panel.x + panel.width, 1080) << "the panel runs past the screen's right side";
    // Its arrow still points at the button.
    for (auto& arrow : TutorialManager::Instance->_tutorialPopup->_arrowObjects) {
        // Empty entries and hidden arrows are passed over. For a visible arrow the horizontal
        // centre may be at most 2 units away from the button's.
        if (arrow && arrow->activeInHierarchy()) {
            const engine::Vector2 tip = arrow->GetComponent<engine::RectTransform>()->screenRect().Center();
            EXPECT_NEAR(tip.x, play.Center().x, 2) << "the arrow points beside the button";
        }
    }

    // Away from the play button the blocker takes the tap.
    driver.Tap(ScreenCenterOf("Canvas", "SettingsButton"));
    driver.Tap(ScreenCenterOf("KababiCard", "Picture"));
    driver.Step(2);
    EXPECT_EQ(ShownStep(), 1);
    EXPECT_FALSE(Shown("SettingsPopup", "Panel"));
    EXPECT_FALSE(MainMenuManager::Instance->IsStageSceneLoaded());

    driver.Tap(ScreenCenterOf("TarvashiCard", "PlayButton"));
    ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance->IsStageSceneLoaded(); }, 20));
    // The manager may no longer exist once the stage is open, and that counts as no active
    // tutorial too.
    EXPECT_FALSE(TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive());
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Intro"));
}

TEST_F(IntroTutorialTest, AStageOpenedBeforeTheWelcomeKeepsItForTheNextMenu) {
    StartPlayer(0, 0, 1, 0);
    LoadMenu();
    // Opens the stage before the two seconds are over. The 3 s that follow would have brought up
    // the welcome, and since no seen mark is written it remains due.
    OpenStage("Tarvashi");
    driver.StepSeconds(3);
    ASSERT_NE(TutorialManager::Instance, nullptr);
    EXPECT_FALSE(TutorialManager::Instance->IsTutorialActive());
    EXPECT_FALSE(PlayerPrefsManager::HasKey("IsSeenTutorial_Intro"));
}

TEST_F(IntroTutorialTest, APlayerWithExperienceOrAnotherLevelSeesNoIntro) {
    // Each pair misses the condition in its own way: experience alone, level alone, and both
    // together.
    const struct {
        int level, xp;
    } players[] = {{1, 5}, {2, 0}, {3, 40}};
    for (const auto& player : players) {
        SCOPED_TRACE(testing::Message() << "level " << player.level << " xp " << player.xp);
        // Restarts the fixture for each player, so that a tutorial or preference from one case
        // cannot reach the next.
        TearDown();
        SetUp();
        StartPlayer(0, 0, player.level, player.xp);
        LoadMenu();
        ASSERT_NE(TutorialManager::Instance, nullptr);
        // Twice the time the welcome needs, so its absence is not a matter of checking too soon.
        driver.StepSeconds(4);
        EXPECT_FALSE(TutorialManager::Instance->IsTutorialActive());
        EXPECT_FALSE(Shown("TutorialPopup", "Panel"));
        EXPECT_FALSE(PlayerPrefsManager::HasKey("IsSeenTutorial_Intro"));
    }
}

} // namespace
