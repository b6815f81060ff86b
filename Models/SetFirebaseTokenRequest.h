/*
 * Carries one optional token text to the server.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Registers the push-notification token.
struct SetFirebaseTokenRequest final : Message {
    // A union listing this type must hold it at index 12, or UnionCodec fails the build.
    static constexpr int32_t Key = 12;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> FirebaseToken;
};
PELMORA_RECORD(SetFirebaseTokenRequest, FirebaseToken);

} // namespace Pelmora::Models
