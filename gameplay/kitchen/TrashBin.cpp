/*
 * Decides which food sets may be thrown away, charges for them where the run demands it, and opens
 * and closes the lid as an item hovers. The refusals come first, and only then are the set's names
 * compared with the bin's first entry. A drop plays its sound whether or not money was charged.
 */
#include "gameplay/kitchen/TrashBin.h"

#include <algorithm>

#include "gameplay/run/LevelRun.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "shell/SoundManager.h"
#include "state/GameplayStaticData.h"

bool TrashBin::CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const {
    if (TutorialManager::Instance && !TutorialManager::Instance->IsTrashBinEnabled()) {
        return false;
    }
    // Once the level has ended its totals are counted: nothing more can be thrown away.
    if (LevelRun::IsLevelFinished()) {
        return false;
    }
    // A refill portion was bought with gems: it is never thrown away.
    const auto& refill = GameplayStaticData::RefillableFoodName();
    if (refill && std::find(foodSet.Foods.begin(), foodSet.Foods.end(), *refill) != foodSet.Foods.end()) {
        return false;
    }
    if (_droppableFoodSets.empty()) {
        return false;
    }
    const auto& accepted = _droppableFoodSets.front().FoodSet.Foods;
    // One shared name is enough: a set of two foods is taken even if the bin lists just one of
    // them.
    return std::any_of(foodSet.Foods.begin(), foodSet.Foods.end(), [&accepted](const std::string& name) {
        return std::find(accepted.begin(), accepted.end(), name) != accepted.end();
    });
}

void TrashBin::OnDrop(const ::FoodSet& foodSet) {
    if (LevelRun::ChargesThrownFood()) {
        // The whole set is charged, not just the name that matched: foods priced 30 and 20 cost 50
        // and show as "-50".
        const int32_t money = foodSet.GetTotalPrice();
        LevelRun::ChargeThrownFood(money);
        if (_reducedMoneyText) {
            _reducedMoneyText->text = LostMoneyPrefix + std::to_string(money);
        }
        if (_lostMoney) {
            // Shown anew, so that its animation plays again.
            _lostMoney->SetActive(false);
            _lostMoney->SetActive(true);
        }
    }
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_onDropSound);
    }
}

void TrashBin::ShowVisibleChangeOnPointerEnter() {
    if (_lidImage) {
        _lidImage->sprite = _openLidSprite;
        // Needed because closing may have hidden the lid object, and a new sprite alone would not
        // bring it back.
        _lidImage->gameObject().SetActive(true);
    }
}

void TrashBin::ShowVisibleChangeOnPointerExit() {
    if (!_lidImage) {
        return;
    }
    if (!_closedLidSprite.empty()) {
        _lidImage->sprite = _closedLidSprite;
    } else {
        _lidImage->gameObject().SetActive(false);
    }
}
