/*
 * Fills a customer's bubble with entries that can be dropped on, and hands each accepted drop to
 * the customer's spot. Initialize builds two lists that share their indexes, the droppable sets
 * and the pictures of those entries, and puts the refillable food after the orders. OnDrop finds
 * its entry in the first list and uses the same index to hide the picture. Pictures are kept and
 * reused from one customer to the next.
 */
#include "gameplay/customers/CustomerSpotOrdersManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/run/KitchenReports.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "state/GameplayStaticData.h"

using namespace engine;

namespace {
bool Holds(const std::vector<std::string>& foods, const std::string& name) {
    return std::find(foods.begin(), foods.end(), name) != foods.end();
}
} // namespace

// A hidden picture counts as free. The caller shows each picture before asking for the next, so
// two equal orders get two pictures: the first takes the hidden one, the second skips it and
// builds another.
Order* CustomerSpotOrdersManager::PictureFor(const std::vector<std::string>& foods) {
    for (auto& order : _orders) {
        if (order && !order->IsActive() && Holds(foods, order->BaseFoodName())) {
            return order.get();
        }
    }
    for (auto& prefab : _orderPrefabs) {
        if (prefab.Build && Holds(foods, prefab.BaseFoodName)) {
            Order* made = prefab.Build(_ordersParent ? _ordersParent.get() : &gameObject());
            if (made) {
                _orders.emplace_back(made);
            }
            return made;
        }
    }
    return nullptr;
}

void CustomerSpotOrdersManager::Initialize(CustomerSpot* customerSpot,
                                           const std::vector<std::vector<std::string>>& orders) {
    _customerSpot = customerSpot;
    _droppableFoodSets.clear();
    _entryPictures.clear();
    // Hiding every picture first frees them all for PictureFor.
    for (auto& order : _orders) {
        if (order) {
            order->Disable();
        }
    }
    for (size_t i = 0; i < orders.size(); ++i) {
        _droppableFoodSets.push_back({::FoodSet(orders[i], FoodState::ReadyForCustomer), true});
        Order* picture = PictureFor(orders[i]);
        if (!picture) {
            Log::Error("No order picture fits an order of this level; the order is taken without a picture");
        } else {
            picture->Initialize(orders[i], static_cast<int>(i));
        }
        // Added even when null, so that entry i and picture i stay together.
        _entryPictures.emplace_back(picture);
    }
    std::stable_sort(_orders.begin(), _orders.end(), [](const Ref<Order>& a, const Ref<Order>& b) {
        return a && b && a->gameObject().GetSiblingIndex() < b->gameObject().GetSiblingIndex();
    });
    // Every customer takes the stage's refillable food, once this level's kitchen has it
    // (before that it has no price, and a customer served with it alone would pay nothing).
    if (const auto& refill = GameplayStaticData::RefillableFoodName();
        refill && GameplayStaticData::IsFoodAvailable(*refill)) {
        // With two orders this is entry 2, while _entryPictures has only 0 and 1, so
        // PictureOfEntry gives null for it.
        _droppableFoodSets.push_back({::FoodSet({*refill}, FoodState::ReadyForCustomer), true});
    }
    // A bubble that is already on gets no switch-on from SetActive(true), so the reopening is run
    // directly.
    if (gameObject().activeSelf()) {
        OnSwitchedOn();
    } else {
        gameObject().SetActive(true);
    }
    if (TutorialManager::Instance) {
        TutorialManager::Instance->ReleaseBlockerIfIdle();
    }
}

Order* CustomerSpotOrdersManager::PictureOfEntry(size_t entryIndex) const {
    return entryIndex < _entryPictures.size() ? _entryPictures[entryIndex].get() : nullptr;
}

// Takes the first open entry that equals the set, so two equal orders are served by two separate
// drops. A set that matches no open entry changes nothing.
void CustomerSpotOrdersManager::OnDrop(const ::FoodSet& foodSet) {
    auto entry = std::find_if(_droppableFoodSets.begin(), _droppableFoodSets.end(), [&foodSet](const DroppableFoodSet& e) {
        return e.IsStillDroppable && e.FoodSet.Equals(foodSet);
    });
    if (entry == _droppableFoodSets.end() || !_customerSpot) {
        return;
    }
    const auto& refill = GameplayStaticData::RefillableFoodName();
    const bool isRefill = refill && !foodSet.Foods.empty() && foodSet.Foods[0] == *refill;
    // The refill entry stays open and can be served again and again; an order closes with its
    // first drop.
    if (!isRefill) {
        entry->IsStillDroppable = false;
        if (Order* picture = PictureOfEntry(static_cast<size_t>(entry - _droppableFoodSets.begin()))) {
            picture->Disable();
        }
    }
    if (LevelRun::ReportsStageProgress()) {
        KitchenReports::TaskActionDone().Raise(Pelmora::Models::TaskAction::ServeFood, 1, foodSet.Foods);
    }
    _customerSpot->OnOrderServed(foodSet.GetTotalPrice(), foodSet.GetTotalXP());
}

void CustomerSpotOrdersManager::OnSwitchedOn() {
    if (_initialScale > 0) {
        // A scale tween still running would work against the new one.
        Tweens::Kill(transform());
        transform().localScale = {0, 0, transform().localScale.z};
        Tweens::Scale(transform(), _initialScale, ScaleSeconds);
    }
    ResetDroppableFoodSets();
}

void CustomerSpotOrdersManager::ShowVisibleChangeOnPointerExit() {
    if (gameObject().activeInHierarchy()) {
        DropZone::ShowVisibleChangeOnPointerExit();
    }
}

void CustomerSpotOrdersManager::Disable() {
    // Without the kill, a bubble still growing would have its zero scale overwritten.
    Tweens::Kill(transform());
    transform().localScale = {0, 0, transform().localScale.z};
    gameObject().SetActive(false);
}
