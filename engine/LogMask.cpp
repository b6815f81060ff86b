/*
 * Shortens a text to its first four characters plus its character count, scanning the bytes once:
 * "abcdef" gives "abcd...(6)".
 */
#include "engine/LogMask.h"

#include <cstddef>

namespace engine {
namespace {
constexpr size_t ShownCharacters = 4;
constexpr std::string_view Ellipsis = "...(";
constexpr std::string_view Closing = ")";
constexpr std::string_view NullText = "null";

bool IsContinuationByte(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}
} // namespace

std::string LogMask(std::string_view secret) {
    size_t characters = 0;
    size_t shownBytes = 0;
    for (size_t i = 0; i < secret.size(); ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(secret[i]))) {
            // The fifth character's first byte marks the end of the shown part; the loop goes on
            // only to finish the count.
            if (characters == ShownCharacters) {
                shownBytes = i;
            }
            ++characters;
        }
    }
    // Without a fifth character the loop leaves shownBytes at 0, so it is set here. An empty text
    // gives "...(0)".
    if (characters <= ShownCharacters) {
        shownBytes = secret.size();
    }
    std::string masked(secret.substr(0, shownBytes));
    masked += Ellipsis;
    masked += std::to_string(characters);
    masked += Closing;
    return masked;
}

std::string LogMask(const std::optional<std::string>& secret) {
    return secret ? LogMask(std::string_view(*secret)) : std::string(NullText);
}

} // namespace engine
