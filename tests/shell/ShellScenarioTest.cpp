#include <gtest/gtest.h>

#include "engine/Input.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class ShellScenarioTest : public ShellTest {};

// A player opens the message from the menu, closes it with the back key, switches the
// language and opens the quit question.
TEST_F(ShellScenarioTest, DialogBackKeyAndLanguageSwitch) {
    LoadMenu();
    TapOn("Canvas/DialogButton");
    ASSERT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_EQ(TextOf("DialogPopup/Root/Panel/Title"), "خوش آمدی!");
    EXPECT_EQ(TextOf("OkButton/OK/Label"), "باشه");
    driver.StepSeconds(0.5f);
    driver.PressKey(KeyCode::Escape);
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(DialogPopup::Instance->IsActive());

    TapOn("Canvas/LanguageButton");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(TextOf("Canvas/DialogButton/Label"), "Message");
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
