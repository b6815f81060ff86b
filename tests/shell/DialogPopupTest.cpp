/*
 * Drives the one DialogPopup through taps, the back key and stepped game time, and checks which
 * button group shows, which callback runs and when the popup closes. The fixture loads the menu
 * and takes the popup from its Instance, so a test's successive show calls act on the same object,
 * and a later call replaces the group and the action of an earlier one. Time is stepped between
 * input and checks so that opening and closing can play out. The last test makes a PlayerPrefs
 * write fail and follows the notice that comes up once the open question has been answered.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "Networking/AuthenticationManager.h"
#include "shell/DialogPopup.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class DialogPopupTest : public ShellTest {
protected:
    // The popup is read only after LoadMenu has run. If it is null, the fatal assertion ends the
    // set-up and gtest skips the test body, so the tests use dialog without checking it.
    void SetUp() override {
        ShellTest::SetUp();
        LoadMenu();
        dialog = DialogPopup::Instance.get();
        ASSERT_NE(dialog, nullptr);
    }
    bool Shown(const std::string& group) { return Find("DialogPopup/Root/Panel/" + group)->activeSelf(); }
    DialogPopup* dialog = nullptr;
};

TEST_F(DialogPopupTest, IconsAndTexts) {
    // The two list entries end up inside the translated message: "Pot" and "3" give the sentence
    // expected below. The title is a key too, and takes no values.
    dialog->ShowMessageWithOKButton(DialogPopupIcon::None, nullptr, "dialog_popup_quit_title",
                                    "ingame_notification_restaurant_item_upgrade_description", {"Pot", "3"});
    EXPECT_FALSE(Shown("Icon"));
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Title"), "خروج");
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Message"), "Pot به سطح 3 رسید.");
    // Shown again without closing first: the icon that None has just hidden must come back, now
    // with the coin sprite.
    dialog->ShowMessageWithOKButton(DialogPopupIcon::Coin, nullptr, "dialog_popup_quit_title", "dialog_popup_quit_title", {});
    EXPECT_TRUE(Shown("Icon"));
    EXPECT_EQ(Find("DialogPopup/Root/Panel/Icon")->GetComponent<Image>()->sprite, dialog->_coinIconSprite);
}

TEST_F(DialogPopupTest, OnlyTheShownGroupsActionRuns) {
    int ok = 0, back = 0;
    dialog->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, [&] { ++ok; }, "t", "m", {});
    // Replaces the OK message while that is still open. Its action must be dropped with it, which
    // is why ok stays 0 below.
    dialog->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, [&] { ++back; }, "t", "m", {});
    EXPECT_FALSE(Shown("OkButton"));
    EXPECT_TRUE(Shown("BackButton"));
    driver.StepSeconds(0.5f);
    // Two presses reach the same button, one by key and one by tap, with no time stepped between
    // them. The count of 1 shows that the closing popup ignores the second.
    driver.PressKey(KeyCode::Escape);  // the back key presses the shown group's button
    TapOn("BackButton/Back");          // a second tap during the closing
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(back, 1);
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(dialog->IsActive());
}

TEST_F(DialogPopupTest, YesWithoutActionIsLoggedAndNoOnlyCloses) {
    dialog->ShowMessageWithYesNoButtons(DialogPopupIcon::Quit, nullptr, nullptr, "t", "m", {});
    // The missing action is reported when the message is shown, before any tap, and the log line
    // ends with the message text, here "m".
    EXPECT_TRUE(Log::Contains(std::string(DialogPopup::MissingYesActionError) + "m"));
    driver.StepSeconds(0.5f);
    // With no action to run, the tap still has to close the popup.
    TapOn("YesNoButtons/Yes");
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(dialog->IsActive());
}

TEST_F(DialogPopupTest, ForcedUpdateCannotBeClosedAndOpensOnlyAcceptedAddresses) {
    // An address with a scheme that must not be opened. The tap below leaves the list of opened
    // addresses empty and the popup in place.
    AuthenticationManager::UpdateButtonURL = "file:///etc/passwd";
    dialog->ShowForceUpdateMessage(DialogPopupIcon::Update, "dialog_popup_quit_title", "Please update");
    // The message is plain text here, not a key, and appears unchanged.
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Message"), "Please update");
    driver.StepSeconds(0.5f);
    driver.PressKey(KeyCode::Escape);
    TapOn("ForceUpdateButtons/Update");
    driver.StepSeconds(0.5f);
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_TRUE(Application::OpenedUrls().empty());
    // Changed while the popup is already open: the address is read at the tap, not when the
    // message was shown.
    AuthenticationManager::UpdateButtonURL = "bazaar://details?id=com.example";
    TapOn("ForceUpdateButtons/Update");
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"bazaar://details?id=com.example"});
    EXPECT_TRUE(dialog->IsActive());
}

TEST_F(DialogPopupTest, LaterRunsBeforeClosingAndAChainReopens) {
    std::vector<std::string> order;
    dialog->ShowRecommendedUpdateMessage(DialogPopupIcon::Update, [&] {
        // Records the popup's state at the moment the callback runs, because the end state alone
        // could not tell which came first.
        order.push_back(dialog->IsActive() ? "later while open" : "later while closed");
        dialog->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, "t", "m", {});
    }, "t", "Update?");
    driver.StepSeconds(0.5f);
    TapOn("RecommendedUpdateButtons/Later");
    driver.StepSeconds(0.5f);
    EXPECT_EQ(order, std::vector<std::string>{"later while open"});
    // The callback showed a new message while the old one was about to close. A closing that took
    // no notice of this would leave the popup shut here.
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_TRUE(Shown("OkButton"));
}

} // namespace

namespace {

// A save that fails (a full disk) is told once per process, with the reason, in the player's
// language; a dialog already open is answered first.
TEST_F(DialogPopupTest, ASaveThatFailsIsToldOnceWithItsReasonAfterAnOpenDialog) {
    int yes = 0;
    dialog->ShowMessageWithYesNoButtons(DialogPopupIcon::Quit, [&] { ++yes; }, nullptr, "dialog_popup_quit_title",
                                        "dialog_popup_quit_description", {});
    // Failure is switched on for this single write only, so it has to be picked up during SetInt;
    // later writes go through again.
    engine::PlayerPrefs::FailCommits(true);
    engine::PlayerPrefs::SetInt("Coin", 7);
    engine::PlayerPrefs::FailCommits(false);
    driver.StepSeconds(0.5f);
    EXPECT_TRUE(Shown("YesNoButtons")) << "the open question stays";
    TapOn("YesNoButtons/Yes");
    EXPECT_EQ(yes, 1);
    // Long enough for the answered question to close and for the waiting notice to come up in its
    // place.
    driver.StepSeconds(0.6f);
    ASSERT_TRUE(dialog->IsActive());
    EXPECT_TRUE(Shown("OkButton"));
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Title"), "بازی ذخیره نمی‌شود");
    const std::string message = TextOf("DialogPopup/Root/Panel/Message");
    EXPECT_EQ(message.find('#'), std::string::npos) << message;
    EXPECT_NE(message.find("constraint failed"), std::string::npos) << "the reason is shown: " << message;
    TapOn("OkButton/OK");
    driver.StepSeconds(0.6f);
    EXPECT_FALSE(dialog->IsActive());

    engine::PlayerPrefs::FailCommits(true);
    // A different value from before, so this is a real second write that fails; only the notice is
    // held back.
    engine::PlayerPrefs::SetInt("Coin", 8);
    engine::PlayerPrefs::FailCommits(false);
    driver.StepSeconds(0.6f);
    EXPECT_FALSE(dialog->IsActive()) << "told once per process";
}

} // namespace
