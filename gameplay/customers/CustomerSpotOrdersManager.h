#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/customers/Order.h"

class CustomerSpot;

// A customer's order bubble: a drop zone that accepts the customer's orders, in order,
// and the stage's refillable food, and pictures each open order.
class CustomerSpotOrdersManager : public DropZone {
public:
    // Builds one picture of an order under the parent it is given.
    struct OrderPrefab {
        std::string BaseFoodName;
        std::function<Order*(engine::GameObject* parent)> Build;
    };

    void Initialize(CustomerSpot* customerSpot, const std::vector<std::vector<std::string>>& orders);
    void OnDrop(const ::FoodSet& foodSet) override;
    void ShowVisibleChangeOnPointerExit() override;
    void Disable();

    const std::vector<engine::Ref<Order>>& orders() const { return _orders; }
    // The picture of entry i (empty for the refillable food or an order without a template).
    Order* PictureOfEntry(size_t entryIndex) const;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _ordersParent;
    std::vector<OrderPrefab> _orderPrefabs;

private:
    void OnSwitchedOn() override;
    Order* PictureFor(const std::vector<std::string>& foods);

    std::vector<engine::Ref<Order>> _orders;
    std::vector<engine::Ref<Order>> _entryPictures;
    engine::Ref<CustomerSpot> _customerSpot;
};
