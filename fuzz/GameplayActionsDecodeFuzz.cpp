// Decodes arbitrary bytes as the stored action queue: a list of GameplayActionBase union
// entries. Malformed input must end in MessagePackError and nothing else; whatever decodes
// must encode again to bytes that decode to the same encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Models/GameplayActionBase.h"
#include "Models/MessagePackError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Pelmora::Models::GameplayActionBase;
    std::optional<Pelmora::Models::GameplayActionList> actions;
    try {
        actions = GameplayActionBase::DeserializeList(std::span<const uint8_t>(data, size));
    } catch (const Pelmora::Models::MessagePackError&) {
        return 0;
    }
    if (!actions) {
        return 0;
    }
    auto encoded = GameplayActionBase::SerializeList(*actions);
    auto again = GameplayActionBase::DeserializeList(encoded);
    if (!again || GameplayActionBase::SerializeList(*again) != encoded) {
        std::abort();
    }
    return 0;
}
