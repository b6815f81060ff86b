#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// An error reply. It has no union key, so no frame decodes to it.
struct ErrorMessage final : ResponseMessage {
    std::optional<std::string> Message;
};
PELMORA_DERIVED_RECORD(ErrorMessage, ResponseMessage, Message);

} // namespace Pelmora::Models
