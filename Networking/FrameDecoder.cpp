/*
 * Rebuilds frames from chunks of any size with one buffer that serves two phases in turn: the 4
 * header bytes, then a body of the length they gave. _headerReceived tells which phase is running
 * and _bytesReceived how far the buffer is filled. HandleData fills it and switches phases,
 * HandlePacket passes a finished body to the handler, and BuildFrame writes the same layout for
 * sending.
 */
#include "Networking/FrameDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Networking/ProtocolViolationException.h"

namespace {
constexpr const char* ErrorLengthBelowZero = "Message length is less than zero";
constexpr const char* ErrorLengthPrefix = "Message length ";
constexpr const char* ErrorLengthAboveMaximum = " is larger than maximum message size ";
constexpr const char* ErrorTooShortPrefix = "Message of ";
constexpr const char* ErrorTooShortSuffix = " bytes is too short to hold its request id";

// Shifts make the result independent of the host's byte order and of the pointer's alignment. The
// bytes 0A 00 00 00 give 10.
int32_t ReadInt32LittleEndian(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void WriteInt32LittleEndian(uint8_t* p, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
} // namespace

FrameDecoder::FrameDecoder(PacketHandler onPacket) : _onPacket(std::move(onPacket)) { StartHeader(); }

void FrameDecoder::StartHeader() {
    _headerReceived = false;
    _bytesReceived = 0;
    _msgBuffer.assign(HeaderSize, 0);
}

void FrameDecoder::HandleData(const uint8_t* data, size_t length) {
    size_t offset = 0;
    while (offset < length) {
        // With a length of 10 and a first read of 7 bytes, 4 complete the header, 3 go into the
        // body, and the next call starts with 7 still wanted.
        size_t wanted = _msgBuffer.size() - _bytesReceived;
        size_t take = std::min(wanted, length - offset);
        std::memcpy(_msgBuffer.data() + _bytesReceived, data + offset, take);
        _bytesReceived += take;
        offset += take;
        if (_bytesReceived < _msgBuffer.size()) {
            break;
        }
        if (!_headerReceived) {
            int32_t n = ReadInt32LittleEndian(_msgBuffer.data());
            // Both limits are checked before the length sizes the buffer, so a negative value is
            // not converted to a huge size_t.
            if (n < 0) {
                throw ProtocolViolationException(ErrorLengthBelowZero);
            }
            if (n > MaxMessageSize) {
                throw ProtocolViolationException(std::string(ErrorLengthPrefix) + std::to_string(n) +
                                                 ErrorLengthAboveMaximum + std::to_string(MaxMessageSize));
            }
            // An empty body would otherwise reach HandlePacket, which throws for fewer than 4
            // bytes.
            if (n == 0) {
                StartHeader();
                continue;
            }
            _headerReceived = true;
            _bytesReceived = 0;
            _msgBuffer.assign(static_cast<size_t>(n), 0);
        } else {
            HandlePacket();
            StartHeader();
        }
    }
}

void FrameDecoder::HandlePacket() {
    if (_msgBuffer.size() < HeaderSize) {
        throw ProtocolViolationException(ErrorTooShortPrefix + std::to_string(_msgBuffer.size()) +
                                         ErrorTooShortSuffix);
    }
    int32_t id = ReadInt32LittleEndian(_msgBuffer.data());
    // The payload pointer lies inside _msgBuffer, which is refilled right after this call, so the
    // handler must copy whatever it keeps. A body of exactly 4 bytes gives a payload size of 0.
    if (_onPacket) {
        _onPacket(id, _msgBuffer.data() + HeaderSize, _msgBuffer.size() - HeaderSize);
    }
}

std::vector<uint8_t> FrameDecoder::BuildFrame(int32_t id, const std::vector<uint8_t>& payload) {
    // The 8 bytes are the length and the id; the length counts the id but not itself. A payload of
    // 6 bytes gives a frame of 14 with length 10.
    std::vector<uint8_t> frame(8 + payload.size());
    WriteInt32LittleEndian(frame.data(), static_cast<int32_t>(payload.size() + 4));
    WriteInt32LittleEndian(frame.data() + 4, id);
    if (!payload.empty()) {
        std::memcpy(frame.data() + 8, payload.data(), payload.size());
    }
    return frame;
}
