#pragma once
#include <optional>
#include <string>

// Where the shell finds a store product's own price text (a pack's price outside Iran). The
// shop registers its store's lookup once at start-up; with none registered no product is known.
class StorePrices {
public:
    using Lookup = std::optional<std::string> (*)(const std::string& productId);
    static void Register(Lookup lookup);
    // The price text of `productId` (lower case), or none.
    static std::optional<std::string> LocalizedPrice(const std::string& productId);
};
