/*
 * Takes one dish from display to reward. Initialize fills the cells and the button, a click hands
 * the pictures to the curved movement, and the final callback leads to OnAllRawMaterialsInPot,
 * which has FoodFestivalManager take the raw materials and then opens the reward popup. The stock
 * is tested anew on opening, on the click and after the flight, because it lives in the manager's
 * statics and can change in between. Initialize must come first, since the later steps read the
 * dish and the callback it stores.
 */
#include "festival/FoodFestivalMakeDish.h"

#include "engine/Log.h"
#include "festival/FoodFestivalManager.h"
#include "shell/RewardPopup.h"
#include "state/GeneralResourcesManager.h"

using namespace engine;
namespace M = Pelmora::Models;

void FoodFestivalMakeDish::Initialize(const M::FoodFestivalDish& dish, std::function<void()> onDishMadeAction) {
    _dish = dish;
    _onDishMadeAction = std::move(onDishMadeAction);
    _isMaking = false;
    // Cells left from the dish shown before are switched off first: after a dish of 4 raw
    // materials, one of 2 sets up only the first two.
    for (FoodFestivalRawMaterial* cell : _requiredRawMaterials) {
        if (cell) cell->Disable();
    }
    const std::vector<M::FoodFestivalRawMaterialCount> required =
        dish.RequiredRawMaterials.value_or(std::vector<M::FoodFestivalRawMaterialCount>{});
    if (_requiredRawMaterialsPrefabFactory) {
        _requiredRawMaterialsPrefabFactory->CreateInstances(_requiredRawMaterials, static_cast<int>(required.size()));
    }
    // Both sizes bound the loop, so a missing factory or a short cell list shows fewer raw
    // materials instead of reading past the end.
    for (size_t i = 0; i < required.size() && i < _requiredRawMaterials.size(); ++i) {
        const M::FoodFestivalRawMaterial* rawMaterial = FoodFestivalManager::FindRawMaterial(required[i].Id);
        _requiredRawMaterials[i]->Initialize(rawMaterial ? rawMaterial->ImageUrl.value_or("") : "",
                                             FoodFestivalManager::InventoryCount(required[i].Id), required[i].Count);
    }
    const bool canBeMade = FoodFestivalManager::CanMakeDish(dish);
    if (_makeDishButton) {
        _makeDishButton->interactable = canBeMade;
        if (Graphic* graphic = _makeDishButton->targetGraphic.get()) {
            graphic->color = canBeMade ? Color::White() : _grayScaleMaterial;
        }
    }
    if (_makeDishButtonTextLocalize) {
        _makeDishButtonTextLocalize->SetKey(MakeDishButtonKey, {dish.Name.value_or("")});
    }
    // A click hides the button and turns on the blocker and the pot, and Disable does not bring
    // the button back, so each opening restores all three.
    if (_makeDishButtonObject) _makeDishButtonObject->SetActive(true);
    if (_clickBlocker) _clickBlocker->SetActive(false);
    if (_potAnimationObject) _potAnimationObject->SetActive(false);
    (_object ? _object.get() : &gameObject())->SetActive(true);
    StartCoroutine(NudgeButtonLayout());
}

Routine FoodFestivalMakeDish::NudgeButtonLayout() {
    if (_makeDishButtonLayoutGroup) _makeDishButtonLayoutGroup->spacing += 0.01f;
    co_await WaitForEndOfFrame{};
    if (_makeDishButtonLayoutGroup) _makeDishButtonLayoutGroup->spacing += 0.01f;
}

void FoodFestivalMakeDish::OnMakeDishButtonClick() {
    if (!_dish || _isMaking) {
        return;
    }
    // The inventory may have changed since the screen opened.
    if (!FoodFestivalManager::CanMakeDish(*_dish)) {
        Log::Warning("FoodFestivalMakeDish: the dish's raw materials are no longer held");
        return;
    }
    _isMaking = true;
    if (_clickBlocker) _clickBlocker->SetActive(true);
    if (_potAnimationObject) _potAnimationObject->SetActive(true);
    if (_makeDishButtonObject) _makeDishButtonObject->SetActive(false);
    const size_t count = _dish->RequiredRawMaterials ? _dish->RequiredRawMaterials->size() : 0;
    std::vector<GameObject*> pictures;
    for (size_t i = 0; i < count && i < _requiredRawMaterials.size(); ++i) {
        _requiredRawMaterials[i]->DisableAmount();
        if (RectTransform* picture = _requiredRawMaterials[i]->ImageRectTransform()) {
            pictures.push_back(&picture->gameObject());
        }
    }
    // The callbacks may run after this method has returned, so they hold a Ref and test it before
    // touching the screen.
    Ref<FoodFestivalMakeDish> self(this);
    auto onEach = [self] {
        if (self && self->_potAnimator) self->_potAnimator->Play(RawMaterialAddedToPotState);
    };
    auto onAll = [self] {
        if (self) self->OnAllRawMaterialsInPot();
    };
    // A dish without raw materials has nothing to fly, so the final step runs at once; the same
    // goes without a movement component.
    if (_curvedMovement && !pictures.empty()) {
        _curvedMovement->Execute(pictures, MoveInterval, onEach, onAll);
    } else {
        onAll();
    }
}

void FoodFestivalMakeDish::OnAllRawMaterialsInPot() {
    if (_makeDishParticle) {
        _makeDishParticle->Play();
    }
    // The popup's callback can outlive this call, and a later Initialize replaces _dish and
    // _onDishMadeAction, so it works on copies and does not touch this screen.
    const M::FoodFestivalDish dish = *_dish;
    if (!FoodFestivalManager::CanMakeDish(dish)) {
        // Something took the raw materials during the flight: nothing is made.
        Log::Warning("FoodFestivalMakeDish: the dish's raw materials went while it was being made");
        Disable();
        if (_onDishMadeAction) _onDishMadeAction();
        return;
    }
    // The dish is booked before a popup opens. The all-dishes reward, when due, is given in there
    // too, so the second popup below passes false where the first passes true.
    const bool allDishesMade = FoodFestivalManager::OnMakeDishSuccessfully(dish);
    auto onDishMade = _onDishMadeAction;
    if (RewardPopup::Instance) {
        RewardPopup::Instance->Initialize(
            RewardPopupIcon::FoodFestival, dish.Rewards, RewardTitleKey, MakeDishDescriptionKey,
            [allDishesMade, dish, onDishMade] {
                // With dishes still to make, the caller hears back from this first popup;
                // otherwise its callback is handed on to the all-dishes popup.
                if (!allDishesMade) {
                    if (onDishMade) onDishMade();
                    return;
                }
                if (RewardPopup::Instance && FoodFestivalManager::FoodFestivalData &&
                    FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
                    RewardPopup::Instance->Initialize(
                        RewardPopupIcon::FoodFestival,
                        FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->AllDishesCompletionReward,
                        RewardTitleKey, AllDishesDescriptionKey, onDishMade, false, {dish.Name.value_or("")});
                } else if (onDishMade) {
                    onDishMade();
                }
            },
            true, {dish.Name.value_or("")});
    } else {
        // No reward popup to give the dish's reward: it is given here.
        GeneralResourcesManager::GiveRewardToPlayer(dish.Rewards);
        if (onDishMade) onDishMade();
    }
    Disable();
}

void FoodFestivalMakeDish::Disable() {
    _isMaking = false;
    if (_clickBlocker) _clickBlocker->SetActive(false);
    if (_potAnimationObject) _potAnimationObject->SetActive(false);
    (_object ? _object.get() : &gameObject())->SetActive(false);
}
