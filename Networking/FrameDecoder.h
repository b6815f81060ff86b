#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Cuts the byte stream of the game connection into frames: a little-endian int32
// length N (the bytes that follow), then N bytes whose first four are the little-endian
// request id and whose rest is the payload. A frame may span any number of reads and
// one read may carry any number of frames; the state survives between calls.
// A length below zero or above MaxMessageSize throws ProtocolViolationException, as
// does a frame too short to hold its id; a length of zero is skipped.
class FrameDecoder {
public:
    static constexpr size_t HeaderSize = 4;
    static constexpr int32_t MaxMessageSize = 10485760;

    using PacketHandler = std::function<void(int32_t id, const uint8_t* payload, size_t payloadSize)>;

    explicit FrameDecoder(PacketHandler onPacket);

    void HandleData(const uint8_t* data, size_t length);

    // Builds one frame: N = payload size + 4, the id, the payload.
    static std::vector<uint8_t> BuildFrame(int32_t id, const std::vector<uint8_t>& payload);

private:
    void HandlePacket();
    void StartHeader();

    PacketHandler _onPacket;
    bool _headerReceived = false;
    size_t _bytesReceived = 0;
    std::vector<uint8_t> _msgBuffer;
};
