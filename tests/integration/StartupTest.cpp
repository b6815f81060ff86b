/*
 * Runs the real start-up from the Loading scene to the main menu in fixed time steps and checks
 * its log lines, waiting time, frame rate, spinner and dialogs, as well as its handling of saved
 * data it cannot read. The fixture registers the scenes, StartGame loads the first one, and the
 * tests then step the driver until InMainMenu holds or a step limit runs out. Tests that start the
 * game several times reset the runtime and register the scenes again between starts, because the
 * reset stands for a new process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/LoadingSceneManager.h"
#include "shell/LoadingUI.h"
#include "shell/DialogPopup.h"
#include "state/EncryptionManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "engine/Runtime.h"

namespace {

// The log lines that the start-up tests compare, as exact text. A message reworded in the start-up
// code must be changed here and in the expected lists below.
const std::vector<std::string> StartupLines = {
    "Player has internet",
    "We are giving the game a few seconds to connect to the server",
    "Let's see if we are connected or not",
    "Player is connected to server. Now we wait until Authentication process is completed",
    "Authentication process is completed so we proceed to the next scene",
    "Player is not connected to server",
    "There is an active Popup in the Loading scene. Now we wait until it's closed to load MainMenu",
    "Loading MainMenu scene...",
};

class StartupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The step counts in these tests rest on this delta: 20 steps make one second, so 99 steps
        // are 4.95 s.
        driver.SetFixedDelta(0.05f);
        // Memory and processors are set to values that give 60 frames per second, so the result
        // does not depend on the machine running the tests.
        engine::SystemInfo::SetSystemMemorySize(8000);
        engine::SystemInfo::SetProcessorCount(8);
        RegisterAllScenes();
    }
    void StartGame(Pelmora::Models::Market market = Pelmora::Models::Market::CafeBazaar) {
        // Set before the load, because the market is taken while the scene loads: a test reads it
        // back without a single step in between.
        LoadingSceneOptions::market = market;
        engine::SceneManager::LoadSceneNow("Loading");
    }
    // Asks for the active scene, not just a loaded one, and is false while no scene is active.
    // Being static and without parameters, it can be handed to StepUntil as it is.
    static bool InMainMenu() {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu";
    }
};

} // namespace

TEST_F(StartupTest, OfflineGoesStraightToTheMainMenuAsTheOnlyScene) {
    StartGame();
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 10)) << "the menu loads in the first frames";
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Loading"));
    // No network line may appear here. The popup line is expected although no dialog was opened,
    // so that line alone does not show that one is up.
    EXPECT_EQ(LogLinesAmong(StartupLines),
              (std::vector<std::string>{
                  "There is an active Popup in the Loading scene. Now we wait until it's closed to load MainMenu",
                  "Loading MainMenu scene..."}));
    EXPECT_EQ(engine::Screen::sleepTimeout(), static_cast<int>(engine::SleepTimeout::NeverSleep));
}

TEST_F(StartupTest, WithANetworkButNoServerTheMenuWaitsTheFullFiveSeconds) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StartGame();
    driver.Step(99);  // 4.95 s
    EXPECT_FALSE(InMainMenu());
    // The 99 steps stopped just short of five seconds; these ten allow the menu until 5.45 s.
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 10));
    EXPECT_GE(engine::Time::time(), 5.0);
    EXPECT_EQ(LogLinesAmong(StartupLines),
              (std::vector<std::string>{
                  "Player has internet", "We are giving the game a few seconds to connect to the server",
                  "Let's see if we are connected or not", "Player is not connected to server",
                  "There is an active Popup in the Loading scene. Now we wait until it's closed to load MainMenu",
                  "Loading MainMenu scene..."}));
}

TEST_F(StartupTest, FrameRateFollowsMemoryAndProcessors) {
    struct Case {
        int processors, memoryMb, expectedFps;
    };
    // 60 frames need both at least 4 processors and at least 2000 MB. The first case fails on
    // processors alone, the second by a single megabyte, and the third meets both limits exactly.
    const Case cases[] = {{3, 4000, 30}, {4, 1999, 30}, {4, 2000, 60}, {8, 8000, 60}};
    for (const auto& c : cases) {
        engine::SystemInfo::SetProcessorCount(c.processors);
        engine::SystemInfo::SetSystemMemorySize(c.memoryMb);
        // Cleared before each start, so that a case cannot pass on a rate set earlier; the first
        // two cases expect the same 30.
        engine::Application::SetTargetFrameRate(-1);
        StartGame();
        driver.Step(1);
        EXPECT_EQ(engine::Application::targetFrameRate(), c.expectedFps)
            << c.processors << " processors, " << c.memoryMb << " MB";
        // The next start is a new process, which registers its scenes as it starts.
        engine::Runtime::ResetAll();
        RegisterAllScenes();
    }
}

TEST_F(StartupTest, MarketIsFixedAtWakeAndTheVersionTextIsShown) {
    engine::Application::SetVersion("1.4.2");
    StartGame(Pelmora::Models::Market::Myket);
    EXPECT_EQ(LoadingSceneManager::Market, Pelmora::Models::Market::Myket);
    driver.Step(1);
    auto* manager = engine::FindObjectOfType<LoadingSceneManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->_gameVersionText);
    EXPECT_EQ(manager->_gameVersionText->text, "v1.4.2");
}

TEST_F(StartupTest, SpinnerKeepsTurningHalfATurnPerThreeQuartersOfASecondAndStopsWhenDisabled) {
    // With a network but no server the Loading scene stays for five seconds. Offline, the menu
    // would replace it in the first frames, before the spinner could be measured.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StartGame();
    auto* ui = engine::FindObjectOfType<LoadingUI>();
    ASSERT_NE(ui, nullptr);
    engine::Transform& icon = ui->_loadingIconRectTransform->transform();
    driver.Step(45);  // 2.25 s: three half turns
    // 2.25 s at 0.75 s per half turn is 3 × 180 = 540 degrees. The angle must keep growing past
    // 360; one wrapped to 180 would fail.
    EXPECT_NEAR(icon.localEulerAngles.z, 540.0f, 0.5f);
    ui->SetEnabled(false);
    // A copy of the angle, whereas icon refers to the live transform that the next steps could
    // still turn.
    float stopped = icon.localEulerAngles.z;
    driver.Step(10);
    EXPECT_FLOAT_EQ(icon.localEulerAngles.z, stopped);
}

TEST_F(StartupTest, AnOpenDialogHoldsTheMenuUntilItHasClosed) {
    StartGame();
    ASSERT_TRUE(DialogPopup::Instance);
    // Opened before the first step, since an offline start would otherwise reach the menu within a
    // few frames.
    DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, "dialog_popup_quit_title",
                                                   "dialog_popup_quit_description", {});
    // 60 steps are 3 s, far beyond the 10 steps within which an offline start without a dialog
    // must reach the menu.
    driver.Step(60);
    EXPECT_FALSE(InMainMenu()) << "the menu waits while the dialog is open";
    DialogPopup::Instance->OnOKButtonClick();
    int framesUntilMenu = 0;
    // Stepped by hand because the number of frames is itself checked; the limit of 40 ends the
    // loop if the menu never comes.
    while (!InMainMenu() && framesUntilMenu < 40) {
        driver.Step(1);
        ++framesUntilMenu;
    }
    ASSERT_TRUE(InMainMenu());
    // The closing animation takes 0.4 s (8 frames of 0.05 s); the load follows within a
    // few frames of it.
    EXPECT_GE(framesUntilMenu, 8);
    EXPECT_LE(framesUntilMenu, 12);
    EXPECT_TRUE(DialogPopup::Instance) << "the dialog survives the scene change";
}

namespace {

std::string DialogText(const std::string& name) {
    auto* go = testsupport::FindInLoadedScenes("DialogPopup", name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
}

} // namespace

// One damaged value, or every value written under another build's key, no longer holds the
// start-up: each is kept aside and read as absent, and the menu loads.
TEST_F(StartupTest, ValuesThatCannotBeReadDoNotHoldTheStartUp) {
    // The values are encrypted under a different key, and the build's key is back in use before
    // any start. The start-up therefore meets well-formed values that it cannot read, unlike the
    // plain "garbage" of the other cases.
    EncryptionManager::UseKey("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    const std::string level = EncryptionManager::Encrypt(int32_t{12});
    std::vector<std::pair<std::string, std::string>> otherBuild;
    for (const char* key : {"Coin", "Gem", "Level", "XP", "PlayerID", "Username", "IsFollowedInstagram"}) {
        otherBuild.emplace_back(key, EncryptionManager::Encrypt(std::string("12")));
    }
    otherBuild.emplace_back("GameplayProgress", EncryptionManager::Encrypt(std::string("{}")));
    otherBuild.emplace_back("GameplayActions", EncryptionManager::Encrypt(std::string("kAA=")));
    EncryptionManager::UseBuildKey();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stored;
    };
    const Case cases[] = {
        {"the level overwritten", {{"Level", "garbage"}}},
        {"the level under another build's key", {{"Level", level}}},
        {"the coins overwritten", {{"Coin", "garbage"}}},
        {"every value under another build's key", otherBuild},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the engine's store, so the text arrives exactly as given, and before
        // StartGame, so the start-up finds it there.
        for (const auto& [key, text] : c.stored) {
            engine::PlayerPrefs::SetString(key, text);
        }
        StartGame();
        ASSERT_TRUE(driver.StepUntil(InMainMenu, 20));
        // 12 was the level encrypted above, so reading 1 shows that the default was used and not
        // the stored value.
        EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 1);
        EXPECT_GE(PlayerPrefsManager::GetInt("Coin"), 0);
        for (const auto& [key, text] : c.stored) {
            // Only keys named in this string are checked for a copy set aside. PlayerID, Username
            // and IsFollowedInstagram are stored too but skipped here.
            if (std::string("Coin Gem Level XP GameplayProgress GameplayActions").find(key) != std::string::npos) {
                EXPECT_EQ(engine::PlayerPrefs::GetString(key + "_unreadable"), text) << "read at the start-up: " << key;
            }
        }
        engine::Runtime::ResetAll();
        RegisterAllScenes();
        // Removes this case's values and their "_unreadable" copies, so the next case starts with
        // only its own.
        engine::PlayerPrefs::DeleteAll();
    }
}

// A saved game that could not be read is kept aside and the player is told where, once,
// before the menu; a store that cannot be opened at all is told as a session without saving.
TEST_F(StartupTest, APlayerWhoseSaveCouldNotBeReadIsToldBeforeTheMenu) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; the path
        // comes in as the argument. The last one puts a directory where the file was, which cannot
        // be opened as a database.
        void (*damage)(const fs::path&);
        bool keptAside;
    };
    const Case cases[] = {
        {"overwritten", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "not a store"; },
         true},
        {"truncated to 0 bytes", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
        {"cannot be opened", [](const fs::path& f) { fs::remove(f); fs::create_directories(f); }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, such as case1, so the search below cannot find a file
        // set aside by an earlier case.
        const fs::path file = dataDir / ("case" + std::to_string(++n)) / "prefs.sqlite";
        engine::PlayerPrefs::Open(file.string());
        // Writing a value and closing leaves a real store on disk, no longer in use, for the
        // damage to be done to.
        engine::PlayerPrefs::SetInt("Coin", 5);
        engine::PlayerPrefs::Close();
        c.damage(file);
        // The damage is met on this opening, before the game starts; the start-up then has to tell
        // the player about it.
        engine::PlayerPrefs::Open(file.string());
        StartGame();
        driver.Step(2);
        ASSERT_TRUE(DialogPopup::Instance->IsActive());
        const std::string message = DialogText("Message");
        if (c.keptAside) {
            fs::path kept;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) {
                // rfind with position 0 matches only at the beginning of the name, so this tests
                // for the prefix.
                if (entry.path().filename().string().rfind("prefs-damaged-", 0) == 0 &&
                    entry.path().extension() == ".sqlite") {
                    kept = entry.path();
                }
            }
            ASSERT_FALSE(kept.empty()) << "the old file is kept";
            EXPECT_EQ(DialogText("Title"), "ذخیره‌ی بازی خوانده نشد");
            // File name and folder are looked for separately, so the message may place them apart.
            EXPECT_NE(message.find(kept.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find(kept.parent_path().string()), std::string::npos) << message;
        } else {
            EXPECT_EQ(DialogText("Title"), "بازی ذخیره نمی‌شود");
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
        // 40 steps are 2 s, twice the 20 steps allowed for reaching the menu when only single
        // values are unreadable.
        driver.Step(40);
        EXPECT_FALSE(InMainMenu()) << "the menu waits for the player to read it";
        DialogPopup::Instance->OnOKButtonClick();
        // The limit leaves room for the closing animation, which has to end before the menu loads.
        ASSERT_TRUE(driver.StepUntil(InMainMenu, 40));
        EXPECT_FALSE(DialogPopup::Instance->IsActive()) << "told once";
        engine::Runtime::ResetAll();
        RegisterAllScenes();
    }
}
