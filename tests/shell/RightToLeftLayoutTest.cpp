// Layouts mirrored in Persian: the dialog's buttons and the toast's icon stand on the
// other side than in English, and a language switch moves them across.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeGridLayoutGroup.h"
#include "shell/LocalizeHorizontalOrVerticalLayoutGroup.h"
#include "shell/LocalizeRectTransform.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

// These are the language indices that the localization calls take, so they must match the order of
// the languages there.
constexpr int Farsi = 0;
constexpr int English = 1;
// The x that mirrored positions are compared against: a point at x lands on 2 * 540 - x.
constexpr float ScreenCentre = 540;

class RightToLeftLayoutTest : public ShellTest {
protected:
    // The shell's dialog and a canvas with a toast, as every scene has them.
    void LoadScene() {
        // A test may load the scene several times, as the toast test does, but the name is
        // registered once.
        if (!SceneManager::HasScene("Mirrors")) {
            SceneManager::RegisterScene("Mirrors", [](Scene& scene) {
                AddShellObjects(scene);
                auto* canvas = GameObject::Create("Canvas");
                UiBuilder::Stretch(canvas);
                canvas->AddComponent<Canvas>();
                AddToast(canvas, canvas);
            });
        }
        SceneManager::LoadSceneNow("Mirrors");
        driver.Step();
    }
    static float CentreX(const std::string& path) {
        GameObject* go = Find(path);
        // A missing object is reported by its path and read as 0 instead of being dereferenced.
        // ASSERT_NE cannot be used here, because it needs a function returning void.
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->screenRect().Center().x : 0;
    }
};

TEST_F(RightToLeftLayoutTest, DialogButtonsReadFromTheRightInPersian) {
    // Set before the scene loads, so this half tests a layout that starts out in Persian; the
    // switch further down tests one that is already open.
    LocalizationManager::SetCurrentLanguageIndex(Farsi);
    LoadScene();
    DialogPopup::Instance->ShowMessageWithYesNoButtons(DialogPopupIcon::ZividuVidod, nullptr, nullptr,
                                                       "dialog_popup_quit_title", "dialog_popup_quit_description", {});
    driver.StepSeconds(0.5f);
    const float yesFarsi = CentreX("YesNoButtons/Yes"), noFarsi = CentreX("YesNoButtons/No");
    EXPECT_GT(yesFarsi, ScreenCentre) << "Yes stands on the right in Persian";
    EXPECT_LT(noFarsi, ScreenCentre);

    // The dialog stays open through the switch, so its buttons have to move without being shown
    // again.
    LocalizationManager::SetLanguage(English);
    driver.Step(2);
    const float yesEnglish = CentreX("YesNoButtons/Yes"), noEnglish = CentreX("YesNoButtons/No");
    EXPECT_LT(yesEnglish, ScreenCentre) << "Yes stands on the left in English";
    EXPECT_GT(noEnglish, ScreenCentre);
    // The two layouts are each other's mirror image.
    EXPECT_NEAR(yesFarsi, 2 * ScreenCentre - yesEnglish, 1);
    // Comparing with the reflected x catches a button that crosses the centre but lands at the
    // wrong distance: one centred at 700 in English belongs at 380 in Persian. One unit is allowed
    // for rounding.
    EXPECT_NEAR(noFarsi, 2 * ScreenCentre - noEnglish, 1);

    // The three update buttons keep their order, reversed.
    DialogPopup::Instance->ShowRecommendedUpdateMessage(DialogPopupIcon::ZividuVidod, nullptr,
                                                        "dialog_popup_quit_title", "-");
    driver.StepSeconds(0.5f);
    // English reads Update, Later, Support from left to right; after the switch each comparison
    // turns round.
    EXPECT_LT(CentreX("RecommendedUpdateButtons/Update"), CentreX("RecommendedUpdateButtons/Later"));
    EXPECT_LT(CentreX("RecommendedUpdateButtons/Later"), CentreX("RecommendedUpdateButtons/Support"));
    LocalizationManager::SetLanguage(Farsi);
    driver.Step(2);
    EXPECT_GT(CentreX("RecommendedUpdateButtons/Update"), CentreX("RecommendedUpdateButtons/Later"));
    EXPECT_GT(CentreX("RecommendedUpdateButtons/Later"), CentreX("RecommendedUpdateButtons/Support"));
}

TEST_F(RightToLeftLayoutTest, ToastIconLeadsItsTextsOnTheReadingSide) {
    struct Case {
        int language;
        bool iconOnTheRight;
    };
    // Farsi comes twice, so that the last round also shows English leaving nothing behind when the
    // language goes back.
    for (const Case c : {Case{Farsi, true}, Case{English, false}, Case{Farsi, true}}) {
        SCOPED_TRACE(c.language);
        LocalizationManager::SetCurrentLanguageIndex(c.language);
        LoadScene();
        InGameNotificationManager::Instance->ShowNotification(InGameNotificationIcon::Achievement, 0,
                                                              "dialog_popup_quit_title", "dialog_popup_quit_title");
        // One second is past the slide-in and well within the hold, so the positions are read
        // while the toast rests.
        driver.StepSeconds(1);
        const float icon = CentreX("Toast/Panel/Icon");
        const float title = CentreX("Toast/Panel/Title");
        const float description = CentreX("Toast/Panel/Description");
        // Comparing the two booleans tests both directions with one line: the icon must be right
        // of the title in Persian and must not be in English.
        EXPECT_EQ(icon > title, c.iconOnTheRight);
        EXPECT_EQ(icon > ScreenCentre, c.iconOnTheRight);
        EXPECT_NEAR(title, description, 1) << "the two texts stay in one column";
    }
}

// The components' own rules, on plain objects: what is mirrored and what cannot be.
TEST_F(RightToLeftLayoutTest, MirroredValuesAreMadeFromTheLeftToRightLayout) {
    // Starts in English so that the values given below are the left-to-right layout from which the
    // Persian one is made.
    LocalizationManager::SetCurrentLanguageIndex(English);
    auto* parent = GameObject::Create("Parent");
    UiBuilder::Stretch(parent);
    struct Case {
        const char* name;
        Vector2 anchor, pivot, position;
        float farsiX;  // the anchored x Persian gets
    };
    // The x changes sign only where both the anchor and the pivot are at 0.5 across: -300 becomes
    // 300. The vertical anchor does not matter, as the second case shows. With a side anchor or
    // pivot the position is kept.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 40}, 300},
        {"centred at the top", {0.5f, 1}, {0.5f, 1}, {120, -50}, -120},
        {"pinned to the left edge: kept", {0, 0.5f}, {0, 0.5f}, {20, 0}, 20},
        {"pivot off centre: kept", {0.5f, 0.5f}, {0, 0.5f}, {-100, 0}, -100},
    };
    for (const auto& c : cases) {
        auto* go = UiBuilder::MakeObject(c.name, parent, {100, 50}, c.position);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = c.anchor;
        rt->pivot = c.pivot;
        auto* localize = go->AddComponent<LocalizeRectTransform>();
        // Called once anchors, pivot and position are in place, since the Persian values derive
        // from them.
        localize->SetMirroredForRightToLeft();
        localize->ApplyLocalization(Farsi);
        EXPECT_EQ(rt->anchoredPosition, (Vector2{c.farsiX, c.position.y})) << c.name;
        EXPECT_EQ(rt->sizeDelta, (Vector2{100, 50})) << c.name;
        // Going back must give the exact starting position, so the original values have to survive
        // the mirroring.
        localize->ApplyLocalization(English);
        EXPECT_EQ(rt->anchoredPosition, c.position) << c.name;
    }

    auto* row = UiBuilder::MakeObject("Row", parent, {600, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleLeft;
    auto* rowLocalize = row->AddComponent<LocalizeHorizontalOrVerticalLayoutGroup>();
    rowLocalize->SetMirroredForRightToLeft();
    rowLocalize->ApplyLocalization(Farsi);
    // A row needs both changes: the alignment moves the group to the other side, and the reversed
    // arrangement makes its first child the rightmost one.
    EXPECT_EQ(layout->childAlignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(layout->reverseArrangement);
    rowLocalize->ApplyLocalization(English);
    EXPECT_EQ(layout->childAlignment, TextAnchor::MiddleLeft);
    EXPECT_FALSE(layout->reverseArrangement);

    auto* gridObject = UiBuilder::MakeObject("Grid", parent, {600, 600});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    // A centred alignment has no side to swap, so it must stay while the start corner moves from
    // upper left to upper right.
    grid->childAlignment = TextAnchor::UpperCenter;
    auto* gridLocalize = gridObject->AddComponent<LocalizeGridLayoutGroup>();
    gridLocalize->SetMirroredForRightToLeft();
    gridLocalize->ApplyLocalization(Farsi);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::UpperRight);
    EXPECT_EQ(grid->childAlignment, TextAnchor::UpperCenter);
    gridLocalize->ApplyLocalization(English);
    // The corner was not set by hand, so this also shows that upper left is the one the grid began
    // with.
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::UpperLeft);
}

} // namespace
