#pragma once
#include <optional>
#include <string>

// The Google Play store listener. Default until Google Play purchases are built: no
// product is known.
class GooglePlayPurchaseManager {
public:
    struct Product {
        std::string localizedPriceString;
    };
    static std::optional<Product> GetProduct(const std::string&) { return std::nullopt; }
};
