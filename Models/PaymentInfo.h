/*
 * Carries two optional texts; an unset one is still sent, as its key with nil.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The web-payment settings.
struct PaymentInfo {
    std::optional<std::string> MerchantID;
    std::optional<std::string> Url;
};
PELMORA_RECORD(PaymentInfo, MerchantID, Url);

} // namespace Pelmora::Models
