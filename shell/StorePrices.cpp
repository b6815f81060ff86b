/*
 * Keeps one lookup for the process; a later Register replaces it and null removes it.
 */
#include "shell/StorePrices.h"

namespace {
StorePrices::Lookup registered = nullptr;
}

void StorePrices::Register(Lookup lookup) {
    registered = lookup;
}

std::optional<std::string> StorePrices::LocalizedPrice(const std::string& productId) {
    return registered ? registered(productId) : std::nullopt;
}
