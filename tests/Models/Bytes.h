/*
 * `Bytes` flattens a mixed list of numbers and texts into one vector, and `Hex` prints such a
 * vector so that a failed comparison is readable.
 */
#pragma once
// Byte strings written the way the wire examples read: bytes and quoted ASCII texts,
// e.g. Bytes({0x82, 0xa4, "Coin", 0x05}).
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace recordsamples {

using BytePart = std::variant<int, const char*, std::string>;

// A number keeps only its low eight bits. A `const char*` part ends at its first zero byte, so
// zeros are given as numbers or inside a std::string.
inline std::vector<uint8_t> Bytes(std::initializer_list<BytePart> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) {
        if (const int* byte = std::get_if<int>(&part)) {
            bytes.push_back(static_cast<uint8_t>(*byte));
        } else {
            std::string text = std::holds_alternative<const char*>(part)
                                   ? std::string(std::get<const char*>(part))
                                   : std::get<std::string>(part);
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
    }
    return bytes;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char cell[4];
    for (uint8_t byte : bytes) {
        std::snprintf(cell, sizeof cell, "%02x ", byte);
        text += cell;
    }
    // Drops the space after the last cell: {0x91, 0xc0} gives "91 c0". The check is needed because
    // pop_back on an empty string is undefined.
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace recordsamples
