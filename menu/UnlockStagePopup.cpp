/*
 * Fills one popup for two cases and carries out the purchase. The overload with a level shows a
 * grey picture and the level needed; the one with a configuration shows the price and the buy
 * button. _stageConfig links the steps: it holds the stage on offer, and OnBuyButtonClick does
 * nothing without it. A purchase unlocks the stage, records the action and takes the price in one
 * step, then tells the stage list and closes the popup.
 */
#include "menu/UnlockStagePopup.h"

#include <memory>

#include "Models/EnumNames.h"
#include "Models/UnlockStage.h"
#include "engine/Log.h"
#include "menu/MenuStoreStep.h"
#include "menu/StagesManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"

namespace M = Pelmora::Models;

void UnlockStagePopup::SetStageData(M::Stage stage) {
    const std::string name = M::EnumName(stage);
    if (_titleTextLocalize) _titleTextLocalize->SetKey("unlock_stage_" + name + "_title");
    if (_descriptionTextLocalize) _descriptionTextLocalize->SetKey("unlock_stage_" + name + "_description");
    if (_stageImage) {
        std::string sprite;
        switch (stage) {
        case M::Stage::Kababi: sprite = _kababiSprite; break;
        case M::Stage::Pastry: sprite = _pastrySprite; break;
        case M::Stage::Pizza: sprite = _pizzaSprite; break;
        default: break;
        }
        // Tarvashi has no picture: hide the image rather than keep another stage's.
        _stageImage->sprite = sprite;
        _stageImage->gameObject().SetActive(!sprite.empty());
    }
}

void UnlockStagePopup::Initialize(M::Stage stage, int32_t requiredLevel) {
    SetStageData(stage);
    if (_stageImage) _stageImage->color = GrayScaleColor;
    if (_requiredLevelTextLocalize) _requiredLevelTextLocalize->SetKey(RequiredLevelKey, {std::to_string(requiredLevel)});
    if (_buyButton) _buyButton->SetActive(false);
    if (_requiredLevelGroup) _requiredLevelGroup->SetActive(true);
    if (_requiredResourcesGroup) _requiredResourcesGroup->SetActive(false);
    // Forgets an offer shown earlier, so a buy click in this state finds nothing to sell.
    _stageConfig.reset();
    if (_popup) _popup->EnablePopup();
}

void UnlockStagePopup::Initialize(const M::StageConfig& stageConfig) {
    SetStageData(stageConfig.Name);
    if (_stageImage) _stageImage->color = engine::Color::White();
    // A stage for sale without a price is free.
    const M::GeneralResources price = stageConfig.UnlockRequiredResources.value_or(M::GeneralResources{});
    const bool coin = price.Coin > 0;
    const bool gem = price.Gem > 0;
    if (_coinGroup) _coinGroup->SetActive(coin);
    if (_gemGroup) _gemGroup->SetActive(gem);
    // The plus sign joins two amounts: 500 coins and 0 gems show the coin group alone, and a free
    // stage shows neither group.
    if (_plusIcon) _plusIcon->SetActive(coin && gem);
    if (_coinText) _coinText->text = std::to_string(price.Coin);
    if (_gemText) _gemText->text = std::to_string(price.Gem);
    if (_buyButton) _buyButton->SetActive(true);
    if (_requiredLevelGroup) _requiredLevelGroup->SetActive(false);
    if (_requiredResourcesGroup) _requiredResourcesGroup->SetActive(true);
    _stageConfig = stageConfig;
    if (_popup) _popup->EnablePopup();
}

void UnlockStagePopup::OnBuyButtonClick() {
    if (!_stageConfig || (_popup && _popup->IsClosing())) {
        return;
    }
    // A copy, because _stageConfig is emptied below while the name and price are still needed.
    const M::StageConfig config = *_stageConfig;
    // A stage is bought once: a second tap while the popup closes, or a stage opened
    // meanwhile, takes no second price and queues no second unlock.
    if (GameplayProgressManager::GetUnlockedStageData(config.Name)) {
        engine::Log::Error("UnlockStagePopup: the stage " + M::EnumName(config.Name) + " is unlocked already");
        _stageConfig.reset();
        return;
    }
    const auto& price = config.UnlockRequiredResources;
    // A refusal here or for lack of resources keeps the offer in _stageConfig, unlike the branch
    // above.
    if (price && (price->Coin < 0 || price->Gem < 0)) {
        engine::Log::Error("UnlockStagePopup: the price of " + M::EnumName(config.Name) + " is negative");
        return;
    }
    if (!GeneralResourcesManager::CheckHasEnoughResources(price, true)) {
        return;
    }
    // Emptied before the step, so a click that arrives during it or while the popup closes returns
    // at the first check.
    _stageConfig.reset();
    // The lambda holds references to locals of this method, so it must not be kept beyond this
    // call.
    RunAsOneStoreStep([&config, &price] {
        GameplayProgressManager::UnlockStage(config);
        auto action = std::make_unique<M::UnlockStage>();
        action->Stage = config.Name;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::DecreasePlayerResources(price);
    });
    if (_stagesManager) {
        _stagesManager->OnStageUnlockedSuccessfully(config.Name);
    }
    if (_popup) _popup->DisablePopup();
}
