/*
 * Puts together tutorials and the screen layer that shows them. BuildLayer makes the manager,
 * blocker, panel and finger once per canvas and returns the list object; MakeTutorial adds a
 * tutorial under it, and the step functions append steps in the order they are to be numbered.
 * Each step function ends in AddStep, which gives the step its text key, hides it and makes it the
 * done step. Pointing steps get a finder, a function that reports the target's screen rectangle
 * when asked, or false when there is nothing to point at.
 */
#include "scenes/TutorialBuilder.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialFingerAnimationController.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/tutorial/TutorialStepClickHandler.h"
#include "scenes/UiBuilder.h"

using namespace engine;

namespace tutorialbuilder {
namespace {
constexpr const char* TutorialTag = TutorialStepClickHandler::TutorialTag;
// How far the panel's arrows reach out of it (an 80-unit arrow 150 from the middle of a
// 260-unit panel).
constexpr float ArrowReach = 60;

// A new step object under the tutorial, hidden until the step is shown.
TutorialStepData* AddStep(Tutorial* tutorial, GameObject* stepObject) {
    // Steps are numbered from 0 by the size of the list before the new one is added: the first
    // step of a tutorial with the ID fries gets the key tutorial_fries_step_0. Inserting a step in
    // the middle shifts the keys of all later ones.
    auto* step = stepObject->AddComponent<TutorialStepData>();
    step->TextKey = "tutorial_" + tutorial->ID + "_step_" + std::to_string(tutorial->_steps.size());
    step->PanelPointingDirection = TutorialPanelPointingDirection::None;
    stepObject->SetActive(false);
    tutorial->_steps.emplace_back(step);
    // Moves on with each step added, so after the last call it points at the last step.
    tutorial->_doneStepIndex = static_cast<int32_t>(tutorial->_steps.size()) - 1;
    return step;
}
} // namespace

Tutorial* MakeTutorial(GameObject* list, const std::string& id, int gameplayLevel) {
    auto* object = UiBuilder::MakeObject(id, list, {0, 0});
    UiBuilder::Stretch(object);
    auto* tutorial = object->AddComponent<Tutorial>();
    tutorial->ID = id;
    tutorial->GameplayLevel = gameplayLevel;
    return tutorial;
}

void AddTapStep(Tutorial* tutorial) {
    GameObject* parent = &tutorial->gameObject();
    auto* stepObject = UiBuilder::MakeObject("Step" + std::to_string(tutorial->_steps.size()), parent, {1080, 1920});
    UiBuilder::Stretch(stepObject);
    stepObject->tag = TutorialTag;
    auto* area = stepObject->AddComponent<Image>();
    // Fully transparent: the image is there to receive taps over the whole screen, not to be seen.
    area->color = {0, 0, 0, 0};
    stepObject->AddComponent<TutorialStepClickHandler>();
    AddStep(tutorial, stepObject);
}

// The kind decides which tap areas the step object gets; placing it over the target is left to
// TutorialStepTarget, which takes over both finders.
TutorialStepData* AddPointingStep(Tutorial* tutorial, StepKind kind, TutorialStepTarget::Finder target,
                                  TutorialPanelPointingDirection direction, TutorialStepTarget::Finder dragTo) {
    GameObject* parent = &tutorial->gameObject();
    const std::string name = "Step" + std::to_string(tutorial->_steps.size());
    GameObject* stepObject = UiBuilder::MakeObject(name, parent, {100, 100});
    switch (kind) {
    case StepKind::Tap: {
        stepObject->tag = TutorialTag;
        // Larger than the screen wherever the step lies on it.
        auto* area = UiBuilder::MakeImage("TapArea", stepObject, "", {4000, 4000});
        area->color = {0, 0, 0, 0};
        area->gameObject().tag = TutorialTag;
        area->gameObject().AddComponent<TutorialStepClickHandler>();
        break;
    }
    case StepKind::Highlight: {
        // Untagged: the tap passes through this hole, as large as the target, to the control
        // under it.
        auto* hole = UiBuilder::MakeImage("Hole", stepObject, "", {100, 100});
        UiBuilder::Stretch(&hole->gameObject());
        // The step is larger than its target by ArrowReach on each side, and the hole takes that
        // off again. For a target of 200 by 100 the step is 320 by 220, and the hole, 120 less
        // each way, is 200 by 100.
        hole->rectTransform()->sizeDelta = {-2 * ArrowReach, -2 * ArrowReach};
        hole->color = {0, 0, 0, 0};
        hole->gameObject().AddComponent<TutorialStepClickHandler>()->_isHighlightArea = true;
        break;
    }
    case StepKind::Drag:
    case StepKind::Wait:
        // No click handler is added for these two, so a tap does not advance them; they need the
        // game event that AddEventStep sets.
        stepObject->tag = TutorialTag;
        break;
    }
    auto* placed = stepObject->AddComponent<TutorialStepTarget>();
    placed->_target = std::move(target);
    placed->_dragTo = std::move(dragTo);
    // The finger appears only for Highlight and Drag, where the player has to touch the target
    // itself.
    placed->_showFinger = kind != StepKind::Wait && kind != StepKind::Tap;
    placed->_margin = ArrowReach;
    auto* step = AddStep(tutorial, stepObject);
    // Set after AddStep, which resets the direction to None and would undo an earlier value.
    step->PanelPointingDirection = direction;
    step->HideDarkBG = true;
    return step;
}

TutorialStepData* AddEventStep(Tutorial* tutorial, StepKind kind, TutorialStepTarget::Finder target,
                               TutorialPanelPointingDirection direction, GameEventToAdvanceTutorial gameEvent,
                               const std::string& appliance, TutorialStepTarget::Finder dragTo) {
    TutorialStepData* step = AddPointingStep(tutorial, kind, std::move(target), direction, std::move(dragTo));
    step->GameEventToAdvance = gameEvent;
    step->ApplianceToAdvance = appliance;
    return step;
}

TutorialStepTarget::Finder ControlOf(GameObject* control) {
    Ref<GameObject> target(control);
    // The rectangle is read anew on each call, so it follows a control that moves. A destroyed or
    // hidden control gives false and leaves out untouched.
    return [target](Rect& out) {
        if (!target || !target->activeInHierarchy()) {
            return false;
        }
        const auto* rect = target->GetComponent<RectTransform>();
        if (!rect) {
            return false;
        }
        out = rect->screenRect();
        return true;
    };
}

TutorialStepTarget::Finder WorldObject(GameObject* object, Vector2 worldSize) {
    Ref<GameObject> target(object);
    return [target, worldSize](Rect& out) {
        if (!target || !target->activeInHierarchy()) {
            return false;
        }
        const Camera* camera = Camera::main();
        // Without a main camera the default main view is used, so a rectangle can still be worked
        // out.
        const CameraView view = camera ? camera->view() : Camera::MainView();
        const Vector2 centre = view.WorldToScreenPoint(target->transform().position());
        const float perUnit = view.pixelsPerUnit();
        // Turns a centre and a size in units into a corner and a size in pixels. With the centre
        // at (540, 800), a size of 1.2 by 1.2 and 100 pixels per unit, the result is x 480, y 740,
        // width 120, height 120.
        out = {centre.x - worldSize.x * perUnit / 2, centre.y - worldSize.y * perUnit / 2, worldSize.x * perUnit,
               worldSize.y * perUnit};
        return true;
    };
}

Tutorial* BuildTapTutorial(GameObject* list, const std::string& id, int gameplayLevel) {
    Tutorial* tutorial = MakeTutorial(list, id, gameplayLevel);
    AddTapStep(tutorial);
    return tutorial;
}

Layer BuildLayer(GameObject* canvas) {
    auto* root = UiBuilder::MakeObject("Tutorials", canvas, {0, 0});
    UiBuilder::Stretch(root);
    root->AddComponent<Canvas>()->sortingOrder = 60;
    auto* manager = root->AddComponent<TutorialManager>();

    auto* blocker = UiBuilder::MakeImage("Blocker", root, "", {1080, 1920});
    UiBuilder::Stretch(&blocker->gameObject());
    blocker->color = {0, 0, 0, 0};
    blocker->gameObject().tag = TutorialTag;
    // Starts off; the manager is given the object as _bgCollider, and nothing in this function
    // turns it on.
    blocker->gameObject().SetActive(false);
    manager->_bgCollider = &blocker->gameObject();

    auto* list = UiBuilder::MakeObject("TutorialList", root, {0, 0});
    UiBuilder::Stretch(list);

    auto parts = UiBuilder::MakePopup("TutorialPopup", root, 61, {760, 260});
    parts.root->GetComponent<Canvas>()->sortingOrder = 61;
    parts.panel->tag = TutorialTag;
    // The step's own areas take the taps; the tutorial dims with its own background.
    if (GameObject* overlay = parts.root->FindChild("Overlay")) {
        overlay->SetActive(false);
    }
    // The reference is dropped too, so the popup has no overlay left to bring back.
    parts.popup->_overlayImage.reset();
    auto* panel = parts.panel->AddComponent<TutorialPopup>();
    panel->_popup = parts.popup;
    panel->_rectTransform = parts.panel->GetComponent<RectTransform>();
    UiBuilder::MakeImage("PanelBackground", parts.panel, "TutorialPanel", {760, 260})->raycastTarget = false;
    panel->_textLocalize = UiBuilder::MakeLocalizedText("Text", parts.panel, "", {700, 220}, {}, 34);
    auto* dark = UiBuilder::MakeImage("DarkBackground", parts.root, "", {1080, 1920});
    UiBuilder::Stretch(&dark->gameObject());
    dark->color = {0, 0, 0, 0.5f};
    dark->raycastTarget = false;
    // Made after the panel but moved to the front of the child list, so the panel is drawn over
    // the darkness and not under it.
    dark->gameObject().SetSiblingIndex(0);
    panel->_darkBG = &dark->gameObject();
    // Left, Down, Right, Up, DownRight, UpLeft: each on its side of the panel, turned from the
    // picture's downward point towards its own side.
    const struct {
        Vector2 place;
        // Degrees, counterclockwise: a downward arrow turned by 90 points right, by -90 left.
        // Sideways arrows reach out as far as the upright ones: 400 + 40 - 380 = 60, the value of
        // ArrowReach.
        float turn;
    } arrows[] = {{{-400, 0}, -90}, {{0, -150}, 0}, {{400, 0}, 90}, {{0, 150}, 180}, {{400, -150}, 45}, {{-400, 150}, -135}};
    // _arrowObjects is filled in this same order, so an index into it stands for one direction; do
    // not sort the table.
    for (const auto& [place, turn] : arrows) {
        auto* arrow = UiBuilder::MakeImage("Arrow", parts.panel, "TutorialArrow", {80, 80}, place);
        arrow->gameObject().transform().localEulerAngles.z = turn;
        arrow->raycastTarget = false;
        arrow->gameObject().SetActive(false);
        panel->_arrowObjects.emplace_back(&arrow->gameObject());
    }
    auto* fingerObject = UiBuilder::MakeObject("Finger", root, {0, 0});
    UiBuilder::Stretch(fingerObject);
    auto* finger = fingerObject->AddComponent<TutorialFingerAnimationController>();
    auto* hand = UiBuilder::MakeImage("Hand", fingerObject, "TutorialHand", {140, 180});
    hand->raycastTarget = false;
    finger->_handRectTransform = hand->rectTransform();
    // A child of the hand, so the tip moves with it.
    auto* tip = UiBuilder::MakeImage("FingerTip", &hand->gameObject(), "TutorialFingerTip", {80, 80}, {-30, 60});
    tip->raycastTarget = false;
    finger->_fingerTipImage = tip;
    fingerObject->SetActive(false);
    panel->_fingerAnimationController = finger;
    manager->_tutorialPopup = panel;
    // The panel only shows the step's words: a tap on it reaches the step's own area
    // under it, as a tap beside it does.
    for (Graphic* graphic : parts.panel->GetComponentsInChildren<Graphic>(true)) {
        graphic->raycastTarget = false;
    }
    return {manager, list};
}

} // namespace tutorialbuilder
