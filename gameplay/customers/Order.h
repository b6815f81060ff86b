#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

// The picture of one order in a customer's bubble: the dish's base with the parts of the
// foods the order holds.
class Order : public engine::Component {
public:
    struct OrderFood {
        std::string FoodName;
        std::vector<engine::Ref<engine::GameObject>> Parts;  // shown when the order holds FoodName
    };

    static constexpr const char* OrderTutorialInfix = "_Order_";

    void Initialize(const std::vector<std::string>& foods, int siblingIndex);
    void Disable();
    bool IsActive() const;
    const std::string& BaseFoodName() const { return _baseFoodName; }

    // Set by the scene builder.
    std::string _baseFoodName;
    std::vector<OrderFood> _orderFoods;
};
