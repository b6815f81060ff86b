// The festival's menu side drawn offscreen for a person to look at (test outputs): the menu
// with the festival's badge, the festival menu, the refrigerator, the make-dish screen and
// a dialogue, in Persian and in English, with the pixels a player would notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "festival/FoodFestivalDialoguesManager.h"
#include "festival/FoodFestivalDish.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalMenu.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/LocalizationManager.h"
#include "shell/Popup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/SeenTutorials.h"

namespace {

using testsupport::FoodFestivalFixture;

// Seeds a festival in the saved preferences, loads the menu, and walks one long test through the
// festival's screens by firing button and object handlers directly. Each screen is left open or
// closed by the step before it, so the order of the steps matters. The festival's pictures are
// fetched over HTTP from the local stub, so the test waits on conditions before the first picture
// and on fixed times afterwards. Save draws the frame that the pixel checks after it read, while
// position checks read the live rectangles.
class MenuFestivalScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        GameplayProgressManager::Initialize();
        GeneralResourcesManager::Initialize(1250, 14);
        LevelUpManager::Initialize(5, 20);
        testsupport::MarkMenuTutorialsSeen();
        GameplayActionsManager::Initialize();
        RegisterAllScenes();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn with a
        // renderer that did not start.
        ASSERT_TRUE(offscreen.isReady());
        FoodFestivalFixture::ServeImages(images);
    }
    std::string Output(const std::string& name) const { return (outputs / name).string(); }
    static engine::GameObject* Find(const std::string& under, const std::string& name = "") {
        return testsupport::FindInLoadedScenes(under, name);
    }
    // Larger means further right on the screen. Comparing two centres gives the reading order
    // without depending on how wide either object is.
    static float CentreX(engine::GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->screenRect().Center().x;
    }
    // Draws first, because both the saved file and later PixelAt calls use this frame. The layout
    // check draws with its own renderers, and its messages carry the file name. A failure here
    // does not stop the test, so the later pictures are still made.
    void Save(const std::string& name) {
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng(Output(name)));
        screens::ExpectLayoutOk(layout, name);
    }
    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
    // Built with the fixture, before any scene is loaded, so the layouts measure texts with its
    // fonts for the whole test.
    screens::LayoutCheck layout;
    // The festival's data holds this stub's port, so it has to live as long as the scenes that may
    // ask for pictures.
    testsupport::HttpStub images;
};

TEST_F(MenuFestivalScreensTest, TheBadgeTheMenuTheRefrigeratorTheMakeDishScreenAndADialogue) {
    // A festival kept from an earlier session, its first dish made and its story seen.
    const auto festival = FoodFestivalFixture::Festival("http://127.0.0.1:" + std::to_string(images.Port()),
                                                        "2026,1,4,0,0,0");
    // The saved state is written before the menu is loaded, as it would be found on a later start
    // of the game.
    PlayerPrefsManager::SetString(FoodFestivalManager::IsEventActiveKey, "true");
    PlayerPrefsManager::SetJson(FoodFestivalManager::FoodFestivalDataKey, std::optional(festival));
    PlayerPrefsManager::SetJson(FoodFestivalManager::RawMaterialsRemainingCountKey,
                                std::vector<Pelmora::Models::FoodFestivalRawMaterialCount>{{1, 5}, {3, 2}, {4, 1}, {5, 5}});
    PlayerPrefsManager::SetJson(FoodFestivalManager::MadeDishesIdsKey, std::vector<int32_t>{1});
    PlayerPrefsManager::SetInt(FoodFestivalManager::HighscoreServedCustomersKey, 12);
    // The key is made from the festival's ID, so the seen index belongs to this festival alone.
    PlayerPrefsManager::SetInt(FoodFestivalDialoguesManager::LastSeenDialoguesIndexKey(festival.ID), 0);

    engine::SceneManager::LoadSceneNow("MainMenu");
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    driver.Step();
    FoodFestivalManager::RestartImagePrefetch();
    // Waits on the state and not on a fixed time, since the pictures arrive over HTTP. Both waits
    // are fatal because the popup is used right after them.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return FoodFestivalManager::IsLoadedCompletely(); }));
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return FoodFestivalManager::IsEventStartPopupShown(); }));
    driver.StepSeconds(1);
    Save("festival-start-popup.png");
    // Closed before the next picture, which is meant to show the badge and not the popup on top of
    // it.
    FoodFestivalManager::Instance->_eventStartPopup->DisablePopup();
    driver.StepSeconds(3);
    Save("festival-main-menu-badge.png");
    const engine::Color background = offscreen.PixelAt({540, 1500});
    // Two points on one row, 100 pixels apart, in the frame Save has just drawn. A plain strip
    // would give the same colour twice. The points are fixed, so moving the badge means choosing
    // them again.
    EXPECT_NE(offscreen.PixelAt({580, 495}), offscreen.PixelAt({680, 495})) << "the badge in the strip under the stage cards";
    (void)background;

    FoodFestivalMenu* menu = FoodFestivalManager::Instance->_foodFestivalMenu.get();
    // Runs the click handler directly, with no pointer position involved, so this does not show
    // that the badge can be reached by a touch.
    Find("FoodFestivalBadge", "Badge")->GetComponent<engine::Button>()->onClick.Invoke();
    driver.StepSeconds(1);
    ASSERT_TRUE(menu->_popup->IsActive());
    Save("festival-menu.png");
    // The dish's picture came from the stub: the row's picture is not the panel's colour.
    engine::GameObject* picture = menu->_dishes[0]->_image->gameObject().parent() ? &menu->_dishes[0]->_image->gameObject() : nullptr;
    // The pointer is null when the picture's object has no parent, and the checks below
    // dereference it.
    ASSERT_NE(picture, nullptr);
    const auto box = picture->GetComponent<engine::RectTransform>()->screenRect();
    // Compares the picture's middle with a point 60 pixels past its right edge at the same height.
    // With x 700 and width 200 these are 800 and 960.
    EXPECT_NE(offscreen.PixelAt({box.Center().x, box.Center().y}), offscreen.PixelAt({box.x + box.width + 60, box.Center().y}));
    // Read from the right in Persian: the picture on the right of the name.
    EXPECT_GT(CentreX(picture), CentreX(&menu->_dishes[0]->_nameText->gameObject()));
    // The menu stays open while the language changes, so this also covers rearranging rows that
    // are already built. The steps let the layout follow before the rectangles are read.
    LocalizationManager::SetLanguage(1);
    driver.Step(2);
    EXPECT_LT(CentreX(picture), CentreX(&menu->_dishes[0]->_nameText->gameObject()));
    Save("festival-menu-english.png");
    LocalizationManager::SetLanguage(0);
    driver.Step(2);

    Find("FoodFestivalMenu", "RefrigeratorButton")->GetComponent<engine::Button>()->onClick.Invoke();
    driver.StepSeconds(1);
    Save("festival-refrigerator.png");
    // The Popup component sits on the parent of Root, hence the step up. Closing it keeps the
    // refrigerator out of the next picture.
    Find("FoodFestivalRefrigerator", "Root")->parent()->GetComponent<Popup>()->DisablePopup();
    driver.StepSeconds(1);

    // The list counts from zero, so this is the second dish. The saved state above has only dish
    // id 1 as made.
    menu->_dishes[1]->OnDishClick();
    driver.StepSeconds(1);
    Save("festival-make-dish.png");

    // Asks for the dialogue directly, because the saved index already marks it as seen.
    menu->_dialoguesManager->PrepareDialoguesToShow(0, 0);
    driver.StepSeconds(0.6f);
    menu->_dialoguesManager->OnScreenClick();  // the whole first line
    driver.Step(2);
    Save("festival-dialogue.png");
    // Switched with the dialogue still open, so both pictures show the same moment in two
    // languages.
    LocalizationManager::SetLanguage(1);
    driver.Step(2);
    Save("festival-dialogue-english.png");
    LocalizationManager::SetLanguage(0);
}

} // namespace
