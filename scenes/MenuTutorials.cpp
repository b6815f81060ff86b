#include "scenes/MenuTutorials.h"

#include <string>

#include "Models/EnumNames.h"
#include "engine/GameObject.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "menu/KitchenPopupManager.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/Stage.h"

using namespace engine;
using Dir = TutorialPanelPointingDirection;
using tutorialbuilder::StepKind;

namespace menututorials {
namespace {

// The first object named `name` under `root`, depth first (inactive ones too).
GameObject* FindUnder(GameObject* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    for (const auto& child : root->children()) {
        if (GameObject* found = child->FindInHierarchy(name)) {
            return found;
        }
    }
    return nullptr;
}

// A finder that looks the control up when the step comes (list cells are laid out late).
TutorialStepTarget::Finder Under(GameObject* root, std::string path) {
    Ref<GameObject> from(root);
    return [from, path](Rect& out) {
        GameObject* at = from.get();
        size_t start = 0;
        while (at && start <= path.size()) {
            const size_t slash = path.find('/', start);
            at = FindUnder(at, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return at && tutorialbuilder::ControlOf(at)(out);
    };
}

} // namespace

void AddIntroPlayStep(Tutorial* intro, GameObject* stages) {
    tutorialbuilder::AddPointingStep(intro, StepKind::Highlight, Under(stages, "TarvashiCard/Unlocked/PlayButton"),
                                     Dir::Down);
}

void AddUnlockStageTutorials(const tutorialbuilder::Layer& layer, GameObject* stages, GameObject* unlockPanel) {
    for (const char* stage : {"Kababi", "Pastry", "Pizza"}) {
        Tutorial* tutorial = tutorialbuilder::MakeTutorial(layer.list, ::Stage::UnlockTutorialPrefix + std::string(stage), 0);
        tutorialbuilder::AddPointingStep(tutorial, StepKind::Highlight,
                                         Under(stages, std::string(stage) + "Card/ForSale/BuyButton"), Dir::Down);
        tutorialbuilder::AddPointingStep(tutorial, StepKind::Tap, Under(unlockPanel, "BuyButton"), Dir::Up);
        // Seen once the popup is open: the price is the player's to pay when they like.
        tutorial->_doneStepIndex = 1;
        layer.manager->_tutorials.emplace_back(tutorial);
    }
}

void AddStagePageTutorials(GameObject* canvas, GameObject* kitchenPanel, GameObject* restaurantPanel) {
    const tutorialbuilder::Layer layer = tutorialbuilder::BuildLayer(canvas);

    Tutorial* kitchen = tutorialbuilder::MakeTutorial(layer.list, KitchenPopupManager::KitchenTutorialID, 0);
    // The items, one of them chosen through its cell, then what its upgrade gives.
    tutorialbuilder::AddPointingStep(kitchen, StepKind::Tap, Under(kitchenPanel, "ItemsView"), Dir::Up);
    tutorialbuilder::AddPointingStep(kitchen, StepKind::Highlight, Under(kitchenPanel, "Items/FoodWarmer"), Dir::Up);
    tutorialbuilder::AddPointingStep(kitchen, StepKind::Tap, Under(kitchenPanel, "UpgradePrice/UpgradeButton"), Dir::Up);
    layer.manager->_tutorials.emplace_back(kitchen);

    Tutorial* restaurant = tutorialbuilder::MakeTutorial(layer.list, RestaurantItemsManager::RestaurantTutorialID, 0);
    const std::string chairs = "Items/Chairs/";
    tutorialbuilder::AddPointingStep(restaurant, StepKind::Tap, Under(restaurantPanel, chairs + "UpgradeUIButton"), Dir::Up);
    tutorialbuilder::AddPointingStep(restaurant, StepKind::Highlight, Under(restaurantPanel, chairs + "UpgradeButton"),
                                     Dir::Down);
    // The upgrade's clock waits while the player reads how upgrades take time ...
    TutorialStepData* reading =
        tutorialbuilder::AddPointingStep(restaurant, StepKind::Tap, Under(restaurantPanel, chairs + "SkipButton"), Dir::Down);
    // ... and runs from here: the step goes on when it ends, or with the skip, free now.
    TutorialStepData* end = tutorialbuilder::AddEventStep(restaurant, StepKind::Highlight,
                                                          Under(restaurantPanel, chairs + "SkipButton"), Dir::Down,
                                                          GameEventToAdvanceTutorial::RestaurantItemUpgradeFinished);
    // A player short of coins got the price's dialog instead: no upgrade runs to show.
    for (TutorialStepData* step : {reading, end}) {
        step->GetComponent<TutorialStepTarget>()->_passWhenMissing = true;
    }
    layer.manager->_tutorials.emplace_back(restaurant);
}

} // namespace menututorials
