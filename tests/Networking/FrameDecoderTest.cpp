/*
 * Pins down how FrameDecoder cuts a byte stream into packets: a four-byte little-endian length, a
 * four-byte request id, then the payload. The tests build streams with BuildFrame, or with Header
 * where a length must be odd or invalid, and compare what the callback receives. Decode covers
 * whole streams, while tests that look at packets between reads or after an exception keep their
 * own decoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Networking/FrameDecoder.h"
#include "Networking/ProtocolViolationException.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The defaulted comparison covers id and payload, which lets whole packet lists be compared at
// once.
struct Packet {
    int32_t id;
    Bytes payload;
    bool operator==(const Packet&) const = default;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Writes the lowest byte first, so 5 becomes 05 00 00 00 and -5 becomes fb ff ff ff. Ids have the
// same layout, so tests also use it to write an id.
Bytes Header(int32_t n) {
    auto v = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// Feeds `stream` cut into the given chunk sizes (the rest in one piece).
std::vector<Packet> Decode(const Bytes& stream, const std::vector<size_t>& chunks = {}) {
    std::vector<Packet> out;
    FrameDecoder decoder([&](int32_t id, const uint8_t* p, size_t n) { out.push_back({id, Bytes(p, p + n)}); });
    size_t offset = 0;
    // The chunk sizes must not add up to more than the stream, or the unsigned subtraction below
    // would wrap around.
    for (size_t c : chunks) {
        decoder.HandleData(stream.data() + offset, c);
        offset += c;
    }
    decoder.HandleData(stream.data() + offset, stream.size() - offset);
    return out;
}

const Bytes PingRequestPayload{0x92, 0xd2, 0x00, 0x00, 0x00, 0x0a, 0x80};

TEST(FrameDecoderTest, BuildsTheFrameOfAPingRequest) {
    // The length 0x0b is 11: four id bytes plus seven payload bytes. It does not count its own
    // four bytes, so the frame is 15 bytes long.
    Bytes expected{0x0b, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x0a, 0x80};
    EXPECT_EQ(FrameDecoder::BuildFrame(1, PingRequestPayload), expected);
    EXPECT_EQ(Decode(expected), (std::vector<Packet>{{1, PingRequestPayload}}));
}

TEST(FrameDecoderTest, ReassemblesFramesWhateverTheReadBoundaries) {
    // The frames take 9, 15 and 11 bytes. A cut at 9 + 15 + 3 = 27 therefore falls inside the
    // third length field, and one at 9 + 6 = 15 falls inside the second frame's id.
    Bytes a = FrameDecoder::BuildFrame(-1, {0xc0});
    Bytes b = FrameDecoder::BuildFrame(-2, PingRequestPayload);
    Bytes c = FrameDecoder::BuildFrame(7, {1, 2, 3});
    Bytes stream = Concat({a, b, c});
    std::vector<Packet> all{{-1, {0xc0}}, {-2, PingRequestPayload}, {7, {1, 2, 3}}};

    struct Case {
        const char* name;
        std::vector<size_t> chunks;
    };
    // One entry short of the stream, because Decode's final call delivers the last byte.
    std::vector<size_t> singleBytes(stream.size() - 1, 1);
    const Case cases[] = {
        {"one read", {}},
        {"header split 2 + 2", {2, 2}},
        {"single bytes", singleBytes},
        {"two frames and part of a third, then the rest", {a.size() + b.size() + 3}},
        {"body split in the middle", {a.size() + 6, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(stream, c.chunks), all) << c.name;
    }
}

TEST(FrameDecoderTest, KeepsAPartialFrameUntilTheRestArrives) {
    std::vector<Packet> out;
    FrameDecoder decoder([&](int32_t id, const uint8_t* p, size_t n) { out.push_back({id, Bytes(p, p + n)}); });
    Bytes frame = FrameDecoder::BuildFrame(-3, PingRequestPayload);
    // Nine bytes hold the length, the id and the first payload byte, so the callback must stay
    // silent.
    decoder.HandleData(frame.data(), 9);
    EXPECT_TRUE(out.empty());
    decoder.HandleData(frame.data() + 9, frame.size() - 9);
    EXPECT_EQ(out, (std::vector<Packet>{{-3, PingRequestPayload}}));
}

TEST(FrameDecoderTest, SkipsZeroLengthHeaders) {
    Bytes stream = Concat({Header(0), Header(0), FrameDecoder::BuildFrame(-1, {0xc0})});
    EXPECT_EQ(Decode(stream), (std::vector<Packet>{{-1, {0xc0}}}));
    // Splits the first zero header into single bytes and sends the second one alone, so skipping
    // must also work across reads.
    EXPECT_EQ(Decode(stream, {1, 1, 1, 1, 4}), (std::vector<Packet>{{-1, {0xc0}}}));
}

TEST(FrameDecoderTest, AFrameOfJustAnIdHasAnEmptyPayload) {
    // The second header serves as the id 5. A length of 4 is the smallest that carries a packet.
    EXPECT_EQ(Decode(Concat({Header(4), Header(5)})), (std::vector<Packet>{{5, {}}}));
}

TEST(FrameDecoderTest, RejectsBadLengthsWithTheirTexts) {
    struct Case {
        int32_t n;
        std::string text;
    };
    const Case cases[] = {
        {-1, "Message length is less than zero"},
        {INT32_MIN, "Message length is less than zero"},
        {10485761, "Message length 10485761 is larger than maximum message size 10485760"},
        {INT32_MAX, "Message length 2147483647 is larger than maximum message size 10485760"},
        {1, "Message of 1 bytes is too short to hold its request id"},
        {2, "Message of 2 bytes is too short to hold its request id"},
        {3, "Message of 3 bytes is too short to hold its request id"},
    };
    for (const auto& c : cases) {
        // Three bytes follow the header, enough to complete a body of 1 to 3 bytes. Those lengths
        // must be refused outright, not left waiting for more data.
        Bytes stream = Concat({Header(c.n), Bytes(3, 0)});
        try {
            Decode(stream);
            ADD_FAILURE() << "no error for N = " << c.n;
        } catch (const ProtocolViolationException& e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
}

TEST(FrameDecoderTest, AcceptsTheLargestLength) {
    const int32_t n = FrameDecoder::MaxMessageSize;
    // The length includes the id, so the payload is four bytes shorter than the maximum: 10485760
    // - 4 = 10485756.
    Bytes stream = Concat({Header(n), Header(-9), Bytes(n - 4, 0xab)});
    auto packets = Decode(stream, {4096, 100000});
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].id, -9);
    EXPECT_EQ(packets[0].payload.size(), static_cast<size_t>(n - 4));
}

TEST(FrameDecoderTest, FramesBeforeABadLengthAreStillHandled) {
    std::vector<Packet> out;
    FrameDecoder decoder([&](int32_t id, const uint8_t* p, size_t n) { out.push_back({id, Bytes(p, p + n)}); });
    Bytes stream = Concat({FrameDecoder::BuildFrame(-1, {0xc0}), Header(-5)});
    // The good frame and the bad header arrive in one read, so the callback must have run for the
    // first before the exception leaves HandleData.
    EXPECT_THROW(decoder.HandleData(stream.data(), stream.size()), ProtocolViolationException);
    EXPECT_EQ(out, (std::vector<Packet>{{-1, {0xc0}}}));
}

} // namespace
