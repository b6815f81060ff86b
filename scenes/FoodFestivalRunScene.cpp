/*
 * Assembles a festival run's scene: the stage's kitchen first, then the header, the start popup
 * and the two in-run popups on the kitchen's canvas, then the loading page. Last come the
 * initializer and the gameplay manager, together on one object, which receive pointers to
 * everything built before. The builders only create objects and fill fields; the run itself is
 * driven by those two components. Header and start popup both have room for the same number of
 * milestones, each entry matching its marker or row by index.
 */
#include "scenes/FoodFestivalRunScene.h"

#include "Models/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "festival/FoodFestivalGameplayHeaderManager.h"
#include "festival/FoodFestivalGameplayHeaderMilestone.h"
#include "festival/FoodFestivalGameplayManager.h"
#include "festival/FoodFestivalGameplayStartPopup.h"
#include "festival/FoodFestivalGameplayStartPopupMilestone.h"
#include "festival/FoodFestivalSceneInitializer.h"
#include "gameplay/level/GameplayHeaderStar.h"
#include "scenes/FoodFestivalRunPopups.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeRectTransform.h"
#include "shell/LocalizeRtlText.h"
#include "shell/ParticlesManager.h"
#include "shell/Popup.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

constexpr const char* RunSceneSuffix = "FoodFestival";
constexpr const char* StartPopupTitleKey = "food_festival_start_popup_title";
// Markers on the header's bar and rows of the start popup: a festival has at least as
// many milestones (markers beyond its count are hidden).
constexpr int MilestoneMarkers = 3;
// Shared by the track, the filled bar and the markers' container, so that a share of one is the
// same share of the others.
constexpr Vector2 BarSize{560, 50};

Text* MakeNumber(const std::string& name, GameObject* parent, Vector2 size, Vector2 position,
                 float fontSize = 44) {
    auto* text = UiBuilder::MakeObject(name, parent, size, position)->AddComponent<Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

// Makes one milestone mark with the star for reaching it. The index counts from 0 but the object's
// name from 1: index 0 is "Milestone1".
FoodFestivalGameplayHeaderMilestone* BuildMarker(GameObject* bar, int index) {
    auto* picture =
        UiBuilder::MakeImage("Milestone" + std::to_string(index + 1), bar, "FoodFestivalMilestone", {70, 70});
    picture->raycastTarget = false;
    RectTransform* rect = picture->rectTransform();
    // Placed at its milestone's share of the bar when the run starts, over the bar's height.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 1};
    // With the anchors stretched over the bar's height, sizeDelta.y is added to that height: 50 +
    // 20 = 70, which keeps the picture square. Across, the anchors coincide, so 70 is the plain
    // width.
    rect->sizeDelta = {70, 70 - BarSize.y};
    auto* marker = picture->gameObject().AddComponent<FoodFestivalGameplayHeaderMilestone>();
    marker->_rectTransform = rect;
    marker->_image = picture;
    // A child of the marker, so it moves along when the marker is placed on the bar.
    auto* star = UiBuilder::MakeImage("Reached", &picture->gameObject(), "HeaderStar", {46, 46}, {24, 30});
    star->raycastTarget = false;
    marker->_onMilestoneReached = star->gameObject().AddComponent<GameplayHeaderStar>();
    return marker;
}

FoodFestivalGameplayHeaderManager* BuildHeader(GameObject* canvas) {
    auto* panelObject = UiBuilder::MakeObject("FoodFestivalHeader", canvas, {1080, 240});
    auto* panel = panelObject->GetComponent<RectTransform>();
    // Anchors and pivot both lie at the top centre, so the panel hangs from the canvas's upper
    // edge whatever the screen's height.
    panel->anchorMin = panel->anchorMax = {0.5f, 1};
    panel->pivot = {0.5f, 1};
    UiBuilder::MakeImage("Background", panelObject, "GameplayHeaderBackground", {1080, 240});
    auto* header = panelObject->AddComponent<FoodFestivalGameplayHeaderManager>();
    header->_rectTransform = panel;

    // Each group placed as a whole and mirrored in a right-to-left language.
    auto group = [panelObject](const std::string& name, Vector2 size, Vector2 position) {
        auto* go = UiBuilder::MakeObject(name, panelObject, size, position);
        go->AddComponent<LocalizeRectTransform>()->SetMirroredForRightToLeft();
        return go;
    };
    // Across the 1080 wide panel the served group takes -510 to -330, the progress group -300 to
    // 260 and the timer 330 to 510. Mirroring moves a group as a whole and leaves its contents at
    // their own offsets.
    auto* served = group("ServedGroup", {180, 180}, {-420, -10});
    UiBuilder::MakeImage("CustomersIcon", served, "CustomersIcon", {100, 100}, {0, 30});
    header->_servedCustomersText = MakeNumber("ServedCustomers", served, {180, 60}, {0, -60}, 48);
    UiBuilder::LightOutlined(header->_servedCustomersText.get());

    auto* progress = group("ProgressGroup", {BarSize.x, 140}, {-20, -10});
    UiBuilder::MakeImage("BarTrack", progress, "BarTrack", BarSize, {0, -20})->raycastTarget = false;
    // Only this picture is cut to the share served; the track behind it stays whole and shows what
    // is left.
    auto* bar = UiBuilder::MakeImage("ServedBar", progress, "FoodFestivalServedBar", BarSize, {0, -20});
    bar->type = Image::Type::Filled;
    bar->raycastTarget = false;
    header->_servedCustomersBar = bar;
    // Read from the right in Persian: the bar fills from the right, its marks placed so.
    UiBuilder::FillFromReadingSide(bar);
    // Has the bar's size and place, so a marker anchored at 0.5 here stands at the middle of the
    // bar.
    auto* markers = UiBuilder::MakeObject("Milestones", progress, BarSize, {0, -20});
    for (int i = 0; i < MilestoneMarkers; ++i) {
        header->_milestones.emplace_back(BuildMarker(markers, i));
    }
    // The container holds nothing but the markers just built, so going through its children
    // reaches each of them once. Their stars are one level deeper and are not registered
    // separately.
    for (const auto& marker : markers->children()) {
        UiBuilder::MirrorForRightToLeft({marker.get()});
    }

    auto* timerObject = group("Timer", {180, 240}, {420, 0});
    header->_timer = BuildHeaderTimer(timerObject);

    // Made after the timer group, whose rect is the target of the flying time particles. It sits
    // on the canvas rather than in the header.
    auto* particlesObject = UiBuilder::MakeObject("ParticlesManager", canvas, {0, 0});
    auto* particles = particlesObject->AddComponent<ParticlesManager>();
    particles->_timeDestination = timerObject->GetComponent<RectTransform>();
    // Stands in for a prefab: a call builds a new flight under the given parent.
    particles->_timeParticleMovementPrefab = [](GameObject* parent) {
        return MakeParticleFlight("TimeFlight", parent);
    };
    header->_particlesManager = particles;
    return header;
}

// Order 30 keeps it below the upgrade popup at 34 and the results at 36.
FoodFestivalGameplayStartPopup* BuildStartPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("FoodFestivalStartPopup", canvas, 30, {820, 760});
    auto* start = parts.holder->AddComponent<FoodFestivalGameplayStartPopup>();
    start->_popup = parts.popup;
    start->_panelRectTransform = parts.panel->GetComponent<RectTransform>();
    UiBuilder::MakeLocalizedText("Title", parts.panel, StartPopupTitleKey, {720, 90}, {0, 290}, 56);
    for (int i = 0; i < MilestoneMarkers; ++i) {
        // Rows are centred at 140, -30 and -200; being 150 high, they leave gaps of 20 and end at
        // -275, inside the panel's edge at -380. A fourth would be cut by that edge.
        const float y = 140.0f - 170.0f * static_cast<float>(i);
        auto* row =
            UiBuilder::MakeObject("Milestone" + std::to_string(i + 1), parts.panel, {720, 150}, {0, y});
        auto* milestone = row->AddComponent<FoodFestivalGameplayStartPopupMilestone>();
        auto* picture = UiBuilder::MakeImage("Picture", row, "FoodFestivalMilestone", {140, 140}, {-260, 0});
        milestone->_customerTargetImage = picture;
        milestone->_customerTargetText =
            UiBuilder::MakeLocalizedText("Target", row, "", {500, 80}, {90, 0}, 44);
        UiBuilder::MirrorForRightToLeft(
            {&picture->gameObject(), &milestone->_customerTargetText->gameObject()});
        // Added in order, so the first entry is the top row, like the header's first marker.
        start->_milestones.emplace_back(milestone);
    }
    return start;
}

} // namespace

std::string FoodFestivalRunSceneName(Stage stage) {
    return EnumName(stage) + RunSceneSuffix;
}

GameObject* BuildFoodFestivalRunScene(const KitchenGameplaySceneData& data) {
    // Comes first, because the canvas, the managers' object and the customer spots used below are
    // all taken from its result.
    const KitchenSceneParts parts = BuildKitchenScene(data);
    GameObject* canvas = parts.canvas;
    auto* header = BuildHeader(canvas);
    auto* start = BuildStartPopup(canvas);
    auto* upgrade = BuildFoodFestivalUpgradePopup(canvas, data.Stage);
    auto* finish = BuildFoodFestivalFinishRunPopup(canvas);
    Popup* loading = AddKitchenLoadingPageAndShell(parts);

    auto* loopObject = GameObject::Create("FoodFestivalGameplay", parts.managers);
    auto* initializer = loopObject->AddComponent<FoodFestivalSceneInitializer>();
    // The run's tables are built before any station reads them.
    initializer->executionOrder = -100;
    initializer->_loadingPage = loading;
    initializer->_soundManager = parts.soundManager;
    // Wired only now, when all its parts exist. The upgrade popup is set even if the stage's
    // catalogue could not be read; it then has no options.
    auto* manager = loopObject->AddComponent<FoodFestivalGameplayManager>();
    manager->_headerManager = header;
    manager->_customerSpotsManager = parts.customerSpots;
    manager->_startPopup = start;
    manager->_upgradePopup = upgrade;
    manager->_finishRunPopup = finish;
    return parts.stations;
}
