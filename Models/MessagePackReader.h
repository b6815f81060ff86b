#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Pelmora::Models {

// Reads MessagePack values from a byte range. Every malformed input throws
// MessagePackError: a wrong kind of value, an integer outside int32, a header that announces
// more elements than bytes remain, data that ends early, or the depth limit. One reader per
// decode; it only reads the bytes it was given.
class MessagePackReader {
public:
    // The nesting limit of trusted data (no record type of the protocol contains itself).
    static constexpr int32_t DefaultMaxDepth = 2147483647;

    explicit MessagePackReader(std::span<const uint8_t> bytes, int32_t maxDepth = DefaultMaxDepth)
        : _at(bytes.data()), _end(bytes.data() + bytes.size()), _maxDepth(maxDepth) {}

    // Consumes a nil and returns true, or returns false and consumes nothing.
    bool TryReadNil() {
        if (_at < _end && *_at == 0xc0) {
            ++_at;
            return true;
        }
        return false;
    }
    int32_t ReadInt32() {
        if (_at < _end && *_at <= 0x7f) {
            return *_at++;
        }
        return ReadInt32Slow();
    }
    bool ReadBool();
    // Any float or integer form, converted to float32.
    float ReadFloat32();
    // The raw UTF-8 bytes of any string form; they point into the input.
    std::string_view ReadStringBytes() {
        if (_at < _end && (*_at & 0xe0) == 0xa0) {
            size_t length = *_at & 0x1f;
            if (static_cast<size_t>(_end - _at) > length) {
                std::string_view text(reinterpret_cast<const char*>(_at + 1), length);
                _at += 1 + length;
                return text;
            }
        }
        return ReadStringBytesSlow();
    }
    uint32_t ReadArrayHeader();
    uint32_t ReadMapHeader();
    // Skips one whole value, nested content included, without recursion.
    void Skip();

    // The nesting counter: records, unions and collections of them step in on entry.
    void StepIn();
    void StepOut() { --_depth; }

    size_t Remaining() const { return static_cast<size_t>(_end - _at); }
    bool AtEnd() const { return _at == _end; }

private:
    int32_t ReadInt32Slow();
    std::string_view ReadStringBytesSlow();
    uint8_t NextByte();
    uint64_t ReadBigEndian(size_t size);
    const uint8_t* TakeBytes(size_t size);
    uint32_t CheckCount(uint64_t count);
    [[noreturn]] void FailUnexpected(uint8_t code, const char* expected) const;

    const uint8_t* _at;
    const uint8_t* _end;
    int32_t _maxDepth;
    int32_t _depth = 0;
};

} // namespace Pelmora::Models
