/*
 * Encodes values as MessagePack into one growing buffer, choosing the shortest form for integers,
 * strings and headers. Each write asks Take for the exact number of bytes and fills them, code
 * byte first and numbers big-endian. `_buffer` is kept larger than the content and `_size` marks
 * the part in use, until ToBytes trims the buffer and gives it away. Headers only announce a
 * count, so the caller must write that many values after them.
 */
#include "Models/MessagePackWriter.h"

#include <algorithm>
#include <bit>

namespace Pelmora::Models {
namespace {
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}
void Put32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}
} // namespace

// Non-negative values use the unsigned forms: 200 becomes cc c8 and 300 becomes cd 01 2c. Negative
// ones use the signed forms: -1 is the single byte ff, -33 is d0 df and -200 is d1 ff 38.
void MessagePackWriter::WriteInt32(int32_t value) {
    if (value >= 0) {
        if (value <= 0x7f) {
            *Take(1) = static_cast<uint8_t>(value);
        } else if (value <= 0xff) {
            uint8_t* at = Take(2);
            at[0] = 0xcc;
            at[1] = static_cast<uint8_t>(value);
        } else if (value <= 0xffff) {
            uint8_t* at = Take(3);
            at[0] = 0xcd;
            Put16(at + 1, static_cast<uint16_t>(value));
        } else {
            uint8_t* at = Take(5);
            at[0] = 0xce;
            Put32(at + 1, static_cast<uint32_t>(value));
        }
    } else if (value >= -32) {
        *Take(1) = static_cast<uint8_t>(value);
    } else if (value >= -128) {
        uint8_t* at = Take(2);
        at[0] = 0xd0;
        at[1] = static_cast<uint8_t>(value);
    } else if (value >= -32768) {
        uint8_t* at = Take(3);
        at[0] = 0xd1;
        Put16(at + 1, static_cast<uint16_t>(value));
    } else {
        WriteInt32Fixed(value);
    }
}

// Takes five bytes whatever the value, so 7 becomes d2 00 00 00 07; WriteInt32 uses it only below
// -32768, where no shorter form fits.
void MessagePackWriter::WriteInt32Fixed(int32_t value) {
    uint8_t* at = Take(5);
    at[0] = 0xd2;
    Put32(at + 1, static_cast<uint32_t>(value));
}

void MessagePackWriter::WriteFloat32(float value) {
    uint8_t* at = Take(5);
    at[0] = 0xca;
    // Copies the bit pattern unchanged, so NaN and negative zero survive.
    Put32(at + 1, std::bit_cast<uint32_t>(value));
}

void MessagePackWriter::WriteString(std::string_view utf8) {
    size_t length = utf8.size();
    if (length <= 31) {
        // Up to 31 bytes, code and text are taken in one step; 0xa0 | 3 gives a3 for a three-byte
        // text.
        uint8_t* at = Take(1 + length);
        at[0] = static_cast<uint8_t>(0xa0 | length);
        std::memcpy(at + 1, utf8.data(), length);
        return;
    }
    if (length <= 0xff) {
        uint8_t* at = Take(2);
        at[0] = 0xd9;
        at[1] = static_cast<uint8_t>(length);
    } else if (length <= 0xffff) {
        uint8_t* at = Take(3);
        at[0] = 0xda;
        Put16(at + 1, static_cast<uint16_t>(length));
    } else {
        uint8_t* at = Take(5);
        at[0] = 0xdb;
        Put32(at + 1, static_cast<uint32_t>(length));
    }
    // The longer forms have written only their header so far; the text follows it here.
    WriteRaw(reinterpret_cast<const uint8_t*>(utf8.data()), length);
}

void MessagePackWriter::WriteArrayHeader(uint32_t count) {
    if (count <= 15) {
        *Take(1) = static_cast<uint8_t>(0x90 | count);
    } else if (count <= 0xffff) {
        uint8_t* at = Take(3);
        at[0] = 0xdc;
        Put16(at + 1, static_cast<uint16_t>(count));
    } else {
        uint8_t* at = Take(5);
        at[0] = 0xdd;
        Put32(at + 1, count);
    }
}

// `count` is the number of pairs, not of keys and values together.
void MessagePackWriter::WriteMapHeader(uint32_t count) {
    if (count <= 15) {
        *Take(1) = static_cast<uint8_t>(0x80 | count);
    } else if (count <= 0xffff) {
        uint8_t* at = Take(3);
        at[0] = 0xde;
        Put16(at + 1, static_cast<uint16_t>(count));
    } else {
        uint8_t* at = Take(5);
        at[0] = 0xdf;
        Put32(at + 1, count);
    }
}

// Cuts off the spare room so that only written bytes are returned, and resets `_size` to match the
// emptied buffer.
std::vector<uint8_t> MessagePackWriter::ToBytes() && {
    _buffer.resize(_size);
    _size = 0;
    return std::move(_buffer);
}

// Doubling keeps repeated small writes cheap, and the second term covers a single large one: with
// 60 of 64 bytes used, a request for 100 gives 160, not 128. Resizing can move the buffer, so
// pointers into it do not survive this call.
void MessagePackWriter::Grow(size_t count) {
    _buffer.resize(std::max({_buffer.size() * 2, _size + count, size_t{64}}));
}

} // namespace Pelmora::Models
