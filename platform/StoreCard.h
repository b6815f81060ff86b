#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The store's own payment sheet, as the store stand-ins show it: one purchase at a time waits
// for the player to confirm or cancel it. The stand-in opens it; whatever draws it (a card in
// the window) reads `Current` and answers through `Answer`. Tests answer it directly.
class StoreCard {
public:
    struct Request {
        std::string store;      // "Cafe Bazaar", "Myket", "Google Play"
        std::string productId;
        std::string priceText;  // may be empty
    };

    // Replaces an open card (its purchase is answered as cancelled).
    static void Open(Request request, std::function<void(bool confirmed)> onAnswer);
    static const std::optional<Request>& Current();
    // Answers the open card once; nothing when none is open.
    static void Answer(bool confirmed);
    // Increases on every open, so a drawer sees a new card even for the same product.
    static int Generation();
    static void Reset();
};

} // namespace platform
