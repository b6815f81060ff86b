/*
 * Holds two optional localized texts; the login code picks one by the login result and shows an
 * empty text when it is absent.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/LocalizedText.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The texts of the update dialogs.
struct VersionCheckMessages {
    std::optional<Models::LocalizedText> ForceUpdateMessage;
    std::optional<Models::LocalizedText> RecommendedUpdateMessage;
};
PELMORA_RECORD(VersionCheckMessages, ForceUpdateMessage, RecommendedUpdateMessage);

} // namespace Pelmora::Models
