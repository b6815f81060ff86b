// Draws real scenes offscreen, writes them as PNG files to the build's test-outputs
// folder for a person to look at, and checks a few pixels a player would notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "Models/Startup.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

class ScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Pelmora::Models::Startup::Initialize();
        RegisterAllScenes();
        engine::SceneManager::LoadSceneNow("Loading");
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        ASSERT_TRUE(offscreen.isReady());
    }
    std::string Output(const std::string& name) const { return (outputs / name).string(); }

    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
};

TEST_F(ScreensTest, LoadingScreenShowsItsBackgroundSpinnerAndVersion) {
    // With a network the start-up waits 5 s for the server, so the loading screen stays.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    driver.Step(3);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("loading.png")));
    Color background = offscreen.PixelAt({540, 1800});
    EXPECT_NEAR(background.r, 0.98f, 0.02f);
    EXPECT_NEAR(background.g, 0.82f, 0.02f);
    EXPECT_NE(offscreen.PixelAt({540, 660}), background) << "the spinner";
    // Somewhere along the version text's line the dark text shows.
    float darkest = 1;
    for (float x = 480; x <= 600; x += 2) {
        darkest = std::min(darkest, Brightness(offscreen.PixelAt({x, 80})));
    }
    EXPECT_LT(darkest, 0.6f) << "the version text";
}

TEST_F(ScreensTest, DialogWithAPersianSentenceAndANumberDimsWhatIsBelow) {
    driver.Step(3);
    offscreen.Draw();
    Color before = offscreen.PixelAt({540, 1800});
    ASSERT_TRUE(DialogPopup::Instance);
    DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, "dialog_popup_quit_title",
                                                   "ingame_notification_restaurant_item_upgrade_description",
                                                   {"صندلی", "12"});
    driver.Step(40);  // past the 0.4 s opening
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("dialog-persian-number.png")));
    EXPECT_LT(Brightness(offscreen.PixelAt({540, 1800})), Brightness(before) * 0.7f) << "the overlay dims";
}

} // namespace
