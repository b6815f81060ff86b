/*
 * Pins the exact MessagePack bytes that the writer produces for single values. A table pairs a
 * callback that makes one write with the bytes it must yield; Written runs the callback on a fresh
 * writer, and the loop compares both sides as hex text, so a mismatch can be read byte by byte.
 * Text longer than 65535 bytes has its own test, which checks header and content separately.
 */
#include "Models/MessagePackWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "tests/Models/Bytes.h"

using Pelmora::Models::MessagePackWriter;
using recordsamples::Bytes;
using recordsamples::Hex;

namespace {
struct WriteCase {
    const char* what;
    std::function<void(MessagePackWriter&)> write;
    std::vector<uint8_t> expected;
};

// Each call has its own writer, so no case can see bytes left by another, and ToBytes is called on
// an rvalue because the writer is not used again.
std::vector<uint8_t> Written(const std::function<void(MessagePackWriter&)>& write) {
    MessagePackWriter writer(1); // grows from the smallest buffer
    write(writer);
    return std::move(writer).ToBytes();
}

TEST(MessagePackWriterTest, WritesTheShortestForms) {
    // 31 bytes is the longest text whose length fits in the fixstr byte (0xa0 + 31 = 0xbf), 32 the
    // first to need str8 and 256 the first to need str16. The callbacks capture these strings by
    // reference, so they must live as long as the table.
    const std::string text31(31, 'a'), text32(32, 'b'), text256(256, 'c');
    // Many values sit right beside a change of form. Non-negative integers take the unsigned
    // forms, so 128 is cc 80 rather than an int16, while WriteInt32Fixed spends five bytes even on
    // 0. Text length counts bytes: five Persian letters of two bytes each give 0xa0 + 10 = 0xaa.
    const std::vector<WriteCase> cases = {
        {"0", [](auto& w) { w.WriteInt32(0); }, Bytes({0x00})},
        {"127 positive fixint", [](auto& w) { w.WriteInt32(127); }, Bytes({0x7f})},
        {"128 uint8", [](auto& w) { w.WriteInt32(128); }, Bytes({0xcc, 0x80})},
        {"255 uint8", [](auto& w) { w.WriteInt32(255); }, Bytes({0xcc, 0xff})},
        {"256 uint16", [](auto& w) { w.WriteInt32(256); }, Bytes({0xcd, 0x01, 0x00})},
        {"300 uint16", [](auto& w) { w.WriteInt32(300); }, Bytes({0xcd, 0x01, 0x2c})},
        {"65535 uint16", [](auto& w) { w.WriteInt32(65535); }, Bytes({0xcd, 0xff, 0xff})},
        {"65536 uint32", [](auto& w) { w.WriteInt32(65536); }, Bytes({0xce, 0x00, 0x01, 0x00, 0x00})},
        {"int32 max", [](auto& w) { w.WriteInt32(std::numeric_limits<int32_t>::max()); },
         Bytes({0xce, 0x7f, 0xff, 0xff, 0xff})},
        {"-1 negative fixint", [](auto& w) { w.WriteInt32(-1); }, Bytes({0xff})},
        {"-32 negative fixint", [](auto& w) { w.WriteInt32(-32); }, Bytes({0xe0})},
        {"-33 int8", [](auto& w) { w.WriteInt32(-33); }, Bytes({0xd0, 0xdf})},
        {"-128 int8", [](auto& w) { w.WriteInt32(-128); }, Bytes({0xd0, 0x80})},
        {"-129 int16", [](auto& w) { w.WriteInt32(-129); }, Bytes({0xd1, 0xff, 0x7f})},
        {"-32768 int16", [](auto& w) { w.WriteInt32(-32768); }, Bytes({0xd1, 0x80, 0x00})},
        {"-32769 int32", [](auto& w) { w.WriteInt32(-32769); }, Bytes({0xd2, 0xff, 0xff, 0x7f, 0xff})},
        {"int32 min", [](auto& w) { w.WriteInt32(std::numeric_limits<int32_t>::min()); },
         Bytes({0xd2, 0x80, 0x00, 0x00, 0x00})},
        {"union key 0", [](auto& w) { w.WriteInt32Fixed(0); }, Bytes({0xd2, 0x00, 0x00, 0x00, 0x00})},
        {"union key 24", [](auto& w) { w.WriteInt32Fixed(24); }, Bytes({0xd2, 0x00, 0x00, 0x00, 0x18})},
        {"float 1.5", [](auto& w) { w.WriteFloat32(1.5f); }, Bytes({0xca, 0x3f, 0xc0, 0x00, 0x00})},
        {"float 0 is still float32", [](auto& w) { w.WriteFloat32(0.0f); },
         Bytes({0xca, 0x00, 0x00, 0x00, 0x00})},
        {"float -30", [](auto& w) { w.WriteFloat32(-30.0f); }, Bytes({0xca, 0xc1, 0xf0, 0x00, 0x00})},
        {"nil", [](auto& w) { w.WriteNil(); }, Bytes({0xc0})},
        {"false", [](auto& w) { w.WriteBool(false); }, Bytes({0xc2})},
        {"true", [](auto& w) { w.WriteBool(true); }, Bytes({0xc3})},
        {"empty text", [](auto& w) { w.WriteString(""); }, Bytes({0xa0})},
        {"31 bytes fixstr", [&](auto& w) { w.WriteString(text31); }, Bytes({0xbf, text31})},
        {"32 bytes str8", [&](auto& w) { w.WriteString(text32); }, Bytes({0xd9, 0x20, text32})},
        {"256 bytes str16", [&](auto& w) { w.WriteString(text256); }, Bytes({0xda, 0x01, 0x00, text256})},
        {"UTF-8 counts bytes", [](auto& w) { w.WriteString("پیتزا"); }, Bytes({0xaa, "پیتزا"})},
        {"fixarray", [](auto& w) { w.WriteArrayHeader(15); }, Bytes({0x9f})},
        {"array16", [](auto& w) { w.WriteArrayHeader(16); }, Bytes({0xdc, 0x00, 0x10})},
        {"array32", [](auto& w) { w.WriteArrayHeader(65536); }, Bytes({0xdd, 0x00, 0x01, 0x00, 0x00})},
        {"fixmap", [](auto& w) { w.WriteMapHeader(13); }, Bytes({0x8d})},
        {"map16", [](auto& w) { w.WriteMapHeader(16); }, Bytes({0xde, 0x00, 0x10})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Written(c.write)), Hex(c.expected)) << c.what;
    }
}

// 70000 is 0x00011170, too large for a 16-bit length, so the header is db plus four length bytes,
// high byte first.
TEST(MessagePackWriterTest, LongStr32TextKeepsEveryByte) {
    const std::string text(70000, 'q');
    auto bytes = Written([&](auto& w) { w.WriteString(text); });
    // The size must hold before the slices below step five bytes into the buffer.
    ASSERT_EQ(bytes.size(), 5u + text.size());
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + 5}), "db 00 01 11 70");
    EXPECT_EQ(std::string(bytes.begin() + 5, bytes.end()), text);
}

} // namespace
