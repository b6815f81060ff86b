#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// A plain success reply. It has no union key and is not used by the client.
struct SuccessMessage final : ResponseMessage {
    std::optional<std::string> Message;
};
PELMORA_DERIVED_RECORD(SuccessMessage, ResponseMessage, Message);

} // namespace Pelmora::Models
