#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Pelmora::Models {

// Appends MessagePack values to a byte buffer in the shortest forms the wire uses:
// integers in their shortest form (except union keys, always int32), float32 always as
// 0xca, strings as fixstr/str8/str16/str32 by byte length. One writer per encode; it holds
// nothing shared, so encodes on different threads never meet.
class MessagePackWriter {
public:
    explicit MessagePackWriter(size_t initialCapacity = 256) { _buffer.resize(initialCapacity); }

    void WriteNil() { *Take(1) = 0xc0; }
    void WriteBool(bool value) { *Take(1) = value ? 0xc3 : 0xc2; }
    void WriteInt32(int32_t value);
    // 0xd2 and four bytes big-endian, whatever the value (the form of union keys).
    void WriteInt32Fixed(int32_t value);
    void WriteFloat32(float value);
    void WriteString(std::string_view utf8);
    void WriteArrayHeader(uint32_t count);
    void WriteMapHeader(uint32_t count);
    void WriteByte(uint8_t byte) { *Take(1) = byte; }

    template <size_t N> void WriteRaw(const std::array<uint8_t, N>& bytes) {
        std::memcpy(Take(N), bytes.data(), N);
    }
    void WriteRaw(const uint8_t* bytes, size_t size) {
        if (size > 0) {
            std::memcpy(Take(size), bytes, size);
        }
    }

    size_t Size() const { return _size; }
    // The bytes written so far; the writer is left empty.
    std::vector<uint8_t> ToBytes() &&;

private:
    uint8_t* Take(size_t count) {
        if (_buffer.size() - _size < count) {
            Grow(count);
        }
        uint8_t* at = _buffer.data() + _size;
        _size += count;
        return at;
    }
    void Grow(size_t count);

    std::vector<uint8_t> _buffer;
    size_t _size = 0;
};

} // namespace Pelmora::Models
