/*
 * Bundles ad networks, payment details and the merchant ID, each of which can be absent.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/AdNetwork.h"
#include "Models/PaymentInfo.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Server-wide settings.
struct GeneralConfigs {
    std::optional<std::vector<Models::AdNetwork>> AdNetworksInOrder;
    // The type needs its `Models::` prefix because the field of the same name hides it inside the
    // struct.
    std::optional<Models::PaymentInfo> PaymentInfo;
    std::optional<std::string> MerchantID;
};
PELMORA_RECORD(GeneralConfigs, AdNetworksInOrder, PaymentInfo, MerchantID);

} // namespace Pelmora::Models
