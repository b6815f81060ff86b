#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A text the server sends in both languages.
struct LocalizedText {
    std::optional<std::string> Farsi;
    std::optional<std::string> English;
};
PELMORA_RECORD(LocalizedText, Farsi, English);

} // namespace Pelmora::Models
