// Feeds arbitrary bytes, cut at points the input chooses, to the frame decoder and the
// message decoder behind it, as a read path would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Models/Message.h"
#include "Models/MessagePackError.h"
#include "Networking/FrameDecoder.h"
#include "Networking/ProtocolViolationException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    size_t chunk = (data[0] % 32) + 1;
    FrameDecoder decoder([](int32_t, const uint8_t* payload, size_t payloadSize) {
        (void)Pelmora::Models::Message::Deserialize(std::span<const uint8_t>(payload, payloadSize));
    });
    try {
        for (size_t offset = 1; offset < size; offset += chunk) {
            decoder.HandleData(data + offset, std::min(chunk, size - offset));
        }
    } catch (const ProtocolViolationException&) {
    } catch (const Pelmora::Models::MessagePackError&) {
    }
    return 0;
}
