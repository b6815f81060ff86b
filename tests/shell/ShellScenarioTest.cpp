/*
 * Plays one visit to the main menu through real key presses and taps, and reads the results from
 * the labels on screen. State carries over from step to step: the dialog has to be closed again
 * before the language button is tapped, and the second dialog shows the language chosen by that
 * tap.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class ShellScenarioTest : public ShellTest {};

// A player asks to quit with the back key and changes their mind with it, switches the
// language and asks to quit again.
TEST_F(ShellScenarioTest, DialogBackKeyAndLanguageSwitch) {
    LoadMenu();
    driver.PressKey(KeyCode::Escape);
    // Half a second passes so that the dialog's opening, and later its closing, is over before its
    // state is checked.
    driver.StepSeconds(0.5f);
    ASSERT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Title"), "خروج");
    EXPECT_TRUE(Find("DialogPopup/Root/Panel/Title")->GetComponent<Text>()->isRightToLeftText);
    EXPECT_EQ(TextOf("YesNoButtons/Yes/Label"), "بله");
    EXPECT_EQ(TextOf("Canvas/SettingsButton/Label"), "تنظیمات");
    // The button names the language it switches to, so it reads "English" in Farsi now and "Farsi"
    // in Persian script after the tap.
    EXPECT_EQ(TextOf("Canvas/LanguageButton/Label"), "انگلیسی");
    driver.PressKey(KeyCode::Escape);
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(DialogPopup::Instance->IsActive());

    TapOn("Canvas/LanguageButton");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(TextOf("Canvas/SettingsButton/Label"), "Settings");
    EXPECT_EQ(TextOf("Canvas/LanguageButton/Label"), "فارسی");
    EXPECT_EQ(TextOf("OkButton/OK/Label"), "OK");  // inactive until the dialog opens
    driver.PressKey(KeyCode::Escape);
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Title"), "Quit");
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Message"), "Do you want to quit the game?");
    EXPECT_FALSE(Find("DialogPopup/Root/Panel/Title")->GetComponent<Text>()->isRightToLeftText);
    for (auto& line : LogTexts()) {
        std::cout << "  log: " << line << "\n";
    }
}

} // namespace
