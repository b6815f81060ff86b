/*
 * Decodes MessagePack from a byte range by moving one cursor, `_at`, towards `_end`. Each public
 * read takes a code byte, picks the form it announces and fetches the payload through TakeBytes,
 * directly or by way of ReadBigEndian, so the bounds checks sit in a few helpers. The inline
 * methods of the class handle the shortest forms and fall back to the slow versions here. A failed
 * read can leave the cursor past the code byte, so a reader is not to be used further after an
 * exception.
 */
#include "Models/MessagePackReader.h"

#include <bit>
#include <cstdio>
#include <limits>
#include <string>

#include "Models/MessagePackError.h"

namespace Pelmora::Models {
namespace {
constexpr std::string_view DepthErrorText =
    "This msgpack sequence has an object graph that exceeds the maximum depth allowed of {0}.";
constexpr const char* EndOfDataError = "The MessagePack data ended before the value was complete.";
constexpr const char* IntegerRangeError = "A MessagePack integer does not fit in a 32-bit signed integer.";
} // namespace

// Takes one byte, normally the code that tells which form follows.
uint8_t MessagePackReader::NextByte() {
    if (_at == _end) {
        throw MessagePackError(EndOfDataError);
    }
    return *_at++;
}

// Compares the size with the bytes left instead of computing `_at + size` first, which could point
// beyond the range. On failure the cursor stays where it was; a size of 0 succeeds even at the
// end.
const uint8_t* MessagePackReader::TakeBytes(size_t size) {
    if (static_cast<size_t>(_end - _at) < size) {
        throw MessagePackError(EndOfDataError);
    }
    const uint8_t* bytes = _at;
    _at += size;
    return bytes;
}

// Shifts the earlier bytes up by eight for each new one: 01 2c gives 1, then 1 * 256 + 44 = 300.
// The size must be at most 8, or the leading bytes would be shifted out.
uint64_t MessagePackReader::ReadBigEndian(size_t size) {
    const uint8_t* bytes = TakeBytes(size);
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Never returns, which is why callers that must return a value can end with this call. The text is
// cut to the buffer if `expected` is long.
void MessagePackReader::FailUnexpected(uint8_t code, const char* expected) const {
    char text[96];
    std::snprintf(text, sizeof text, "Unexpected MessagePack code 0x%02x where %s was expected.", code,
                  expected);
    throw MessagePackError(text);
}

// Since an element takes at least one byte, a count above the remaining bytes cannot be honest,
// and callers are spared reserving room for it. With 10 bytes left, a count of 65535 throws. For
// maps the count is of pairs, so this is only a lower bound; the reads that follow catch the rest.
uint32_t MessagePackReader::CheckCount(uint64_t count) {
    if (count > Remaining()) {
        throw MessagePackError("A MessagePack header announces " + std::to_string(count) +
                               " elements but only " + std::to_string(Remaining()) + " bytes remain.");
    }
    return static_cast<uint32_t>(count);
}

// Accepts every integer form, whatever its width, as long as the value fits int32. The one-byte
// forms are handled here too, because ReadFloat32 calls this directly without the inline shortcut.
int32_t MessagePackReader::ReadInt32Slow() {
    uint8_t code = NextByte();
    if (code <= 0x7f) {
        return code;
    }
    if (code >= 0xe0) {
        // The byte is its own two's complement value: 0xff is -1 and 0xe0 is -32.
        return static_cast<int8_t>(code);
    }
    int64_t value = 0;
    switch (code) {
    case 0xcc:
        value = static_cast<int64_t>(ReadBigEndian(1));
        break;
    case 0xcd:
        value = static_cast<int64_t>(ReadBigEndian(2));
        break;
    case 0xce:
        value = static_cast<int64_t>(ReadBigEndian(4));
        break;
    case 0xcf: {
        uint64_t raw = ReadBigEndian(8);
        // Checked while still unsigned: cast first, 2^64 - 1 would become -1 and pass the range
        // check below.
        if (raw > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            throw MessagePackError(IntegerRangeError);
        }
        value = static_cast<int64_t>(raw);
        break;
    }
    case 0xd0:
        value = static_cast<int8_t>(ReadBigEndian(1));
        break;
    case 0xd1:
        // The narrow signed cast restores the sign: ff 38 reads as 65336 and becomes -200. The
        // 8-bit and 32-bit forms work the same way.
        value = static_cast<int16_t>(ReadBigEndian(2));
        break;
    case 0xd2:
        value = static_cast<int32_t>(ReadBigEndian(4));
        break;
    case 0xd3:
        value = static_cast<int64_t>(ReadBigEndian(8));
        break;
    default:
        FailUnexpected(code, "an integer");
    }
    // Only 0xce and 0xd3 can fail here, as the other forms fit or were checked above; ce 80 00 00
    // 00 is 2147483648, one too many.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw MessagePackError(IntegerRangeError);
    }
    return static_cast<int32_t>(value);
}

bool MessagePackReader::ReadBool() {
    uint8_t code = NextByte();
    if (code == 0xc2) {
        return false;
    }
    if (code == 0xc3) {
        return true;
    }
    FailUnexpected(code, "a bool");
}

// Looks at the code without consuming it, because the integer branch hands over to ReadInt32Slow,
// which reads the code itself. The other branches step over it. Doubles and large integers are
// rounded to float32: 16777217 becomes 16777216.
float MessagePackReader::ReadFloat32() {
    if (_at == _end) {
        throw MessagePackError(EndOfDataError);
    }
    uint8_t code = *_at;
    if (code == 0xca) {
        ++_at;
        return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(4)));
    }
    if (code == 0xcb) {
        ++_at;
        return static_cast<float>(std::bit_cast<double>(ReadBigEndian(8)));
    }
    // Integer forms; uint64 and int64 are taken whole, not limited to int32.
    if (code == 0xcf) {
        ++_at;
        return static_cast<float>(ReadBigEndian(8));
    }
    if (code == 0xd3) {
        ++_at;
        return static_cast<float>(static_cast<int64_t>(ReadBigEndian(8)));
    }
    // 0xcf also lies in this range but was dealt with above, where it is not held to int32.
    if (code <= 0x7f || code >= 0xe0 || (code >= 0xcc && code <= 0xd2)) {
        return static_cast<float>(ReadInt32Slow());
    }
    FailUnexpected(code, "a number");
}

// Reached for the longer forms, and also for a short string whose body is cut off, which then
// fails in TakeBytes. Nil is refused, so a caller that allows it must call TryReadNil first.
std::string_view MessagePackReader::ReadStringBytesSlow() {
    uint8_t code = NextByte();
    size_t length = 0;
    if ((code & 0xe0) == 0xa0) {
        length = code & 0x1f;
    } else if (code == 0xd9) {
        length = ReadBigEndian(1);
    } else if (code == 0xda) {
        length = ReadBigEndian(2);
    } else if (code == 0xdb) {
        length = ReadBigEndian(4);
    } else {
        FailUnexpected(code, "a string");
    }
    const uint8_t* bytes = TakeBytes(length);
    // A view into the input, not a copy: it is valid only as long as those bytes are.
    return {reinterpret_cast<const char*>(bytes), length};
}

// Consumes the header only; the caller then reads exactly that many values. 0x93 announces 3
// elements.
uint32_t MessagePackReader::ReadArrayHeader() {
    uint8_t code = NextByte();
    if ((code & 0xf0) == 0x90) {
        return CheckCount(code & 0x0f);
    }
    if (code == 0xdc) {
        return CheckCount(ReadBigEndian(2));
    }
    if (code == 0xdd) {
        return CheckCount(ReadBigEndian(4));
    }
    FailUnexpected(code, "an array");
}

// The count is of key-value pairs, so 0x82 is followed by four values.
uint32_t MessagePackReader::ReadMapHeader() {
    uint8_t code = NextByte();
    if ((code & 0xf0) == 0x80) {
        return CheckCount(code & 0x0f);
    }
    if (code == 0xde) {
        return CheckCount(ReadBigEndian(2));
    }
    if (code == 0xdf) {
        return CheckCount(ReadBigEndian(4));
    }
    FailUnexpected(code, "a map");
}

// Keeps a count of values still owed instead of a call stack, so deep nesting costs no memory and
// the depth limit does not apply. For 92 01 a1 78 the count goes 1, 0, 2 at the array, 1 after the
// integer and 0 after the string.
void MessagePackReader::Skip() {
    // Values still to skip. Each header's count is checked against the bytes that remain
    // and every value takes at least one byte, so this ends with the data at the latest.
    uint64_t pending = 1;
    while (pending > 0) {
        --pending;
        uint8_t code = NextByte();
        if (code <= 0x7f || code >= 0xe0) {
            continue; // fixint
        }
        if ((code & 0xf0) == 0x80) {
            // Each pair is two values; widening before doubling keeps a large count from wrapping
            // in 32 bits.
            pending += 2 * static_cast<uint64_t>(CheckCount(code & 0x0f));
            continue;
        }
        if ((code & 0xf0) == 0x90) {
            pending += CheckCount(code & 0x0f);
            continue;
        }
        if ((code & 0xe0) == 0xa0) {
            TakeBytes(code & 0x1f);
            continue;
        }
        switch (code) {
        case 0xc0:
        case 0xc2:
        case 0xc3:
            break;
        case 0xc4:
        case 0xd9:
            TakeBytes(ReadBigEndian(1));
            break;
        case 0xc5:
        case 0xda:
            TakeBytes(ReadBigEndian(2));
            break;
        case 0xc6:
        case 0xdb:
            TakeBytes(ReadBigEndian(4));
            break;
        case 0xc7:
            // Extension values carry a type byte besides the announced length, hence the extra 1.
            TakeBytes(ReadBigEndian(1) + 1);
            break;
        case 0xc8:
            TakeBytes(ReadBigEndian(2) + 1);
            break;
        case 0xc9:
            TakeBytes(ReadBigEndian(4) + 1);
            break;
        case 0xcc:
        case 0xd0:
            TakeBytes(1);
            break;
        case 0xcd:
        case 0xd1:
            TakeBytes(2);
            break;
        case 0xca:
        case 0xce:
        case 0xd2:
            TakeBytes(4);
            break;
        case 0xcb:
        case 0xcf:
        case 0xd3:
            TakeBytes(8);
            break;
        // The fixed extension forms hold 1, 2, 4, 8 or 16 data bytes plus the type byte, giving 2,
        // 3, 5, 9 and 17.
        case 0xd4:
            TakeBytes(2);
            break;
        case 0xd5:
            TakeBytes(3);
            break;
        case 0xd6:
            TakeBytes(5);
            break;
        case 0xd7:
            TakeBytes(9);
            break;
        case 0xd8:
            TakeBytes(17);
            break;
        case 0xdc:
            pending += CheckCount(ReadBigEndian(2));
            break;
        case 0xdd:
            pending += CheckCount(ReadBigEndian(4));
            break;
        case 0xde:
            pending += 2 * static_cast<uint64_t>(CheckCount(ReadBigEndian(2)));
            break;
        case 0xdf:
            pending += 2 * static_cast<uint64_t>(CheckCount(ReadBigEndian(4)));
            break;
        default:
            FailUnexpected(code, "a MessagePack value"); // 0xc1, never used
        }
    }
}

// Checks before counting, so a refused step leaves `_depth` unchanged; with a limit of 2, the
// third nested entry throws. Each successful call needs a matching StepOut, or siblings would add
// up as if nested.
void MessagePackReader::StepIn() {
    if (_depth >= _maxDepth) {
        std::string text(DepthErrorText);
        text.replace(text.find("{0}"), 3, std::to_string(_maxDepth));
        throw MessagePackError(text);
    }
    ++_depth;
}

} // namespace Pelmora::Models
