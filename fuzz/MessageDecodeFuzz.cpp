// Decodes arbitrary bytes as a frame payload: a Message union entry. Malformed input must
// end in MessagePackError and nothing else; whatever decodes must encode again to bytes
// that decode to the same encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Models/Message.h"
#include "Models/MessagePackError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Pelmora::Models::Message;
    std::unique_ptr<Message> message;
    try {
        message = Message::Deserialize(std::span<const uint8_t>(data, size));
    } catch (const Pelmora::Models::MessagePackError&) {
        return 0;
    }
    auto encoded = Message::Serialize(message.get());
    auto again = Message::Deserialize(encoded);
    if (Message::Serialize(again.get()) != encoded) {
        std::abort();
    }
    return 0;
}
