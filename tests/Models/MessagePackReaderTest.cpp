/*
 * Checks the low-level reader on hand-written MessagePack bytes. Good input covers the forms in
 * which integers, floats and strings may be encoded, and most tests also check that exactly the
 * value's bytes were consumed. Bad input must end in a `MessagePackError`, including headers that
 * announce more than the data holds. The last tests cover `Skip`, the depth limit and nil.
 */
#include "Models/MessagePackReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Models/MessagePackError.h"
#include "tests/Models/Bytes.h"

using Pelmora::Models::MessagePackError;
using Pelmora::Models::MessagePackReader;
using recordsamples::Bytes;

namespace {

// Sizes and signedness on the wire are free as long as the value fits: 7 may arrive as a uint64.
// Multi-byte numbers are big-endian, so 0x01 0x2c is 1 * 256 + 44 = 300.
TEST(MessagePackReaderTest, ReadsEveryIntegerFormThatFitsInt32) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {Bytes({0x05}), 5},
        {Bytes({0xff}), -1},
        {Bytes({0xcc, 0x02}), 2},
        {Bytes({0xcd, 0x01, 0x2c}), 300},
        {Bytes({0xce, 0x7f, 0xff, 0xff, 0xff}), 2147483647},
        {Bytes({0xcf, 0, 0, 0, 0, 0, 0, 0, 0x07}), 7},
        {Bytes({0xd0, 0x80}), -128},
        {Bytes({0xd0, 0x05}), 5},
        {Bytes({0xd1, 0x80, 0x00}), -32768},
        {Bytes({0xd2, 0x00, 0x00, 0x00, 0x0b}), 11},
        {Bytes({0xd3, 0xff, 0xff, 0xff, 0xff, 0x80, 0, 0, 0}), -2147483647 - 1},
    };
    for (const auto& c : cases) {
        MessagePackReader reader(c.bytes);
        EXPECT_EQ(reader.ReadInt32(), c.expected) << recordsamples::Hex(c.bytes);
        // Catches a form that gives the right value but takes too few bytes, which would shift
        // everything read after it.
        EXPECT_TRUE(reader.AtEnd());
    }
}

// Whole numbers are accepted where a float is expected. The last case, 2 to the power of 32, is
// too large for `ReadInt32` but exact as a float.
TEST(MessagePackReaderTest, FloatsAcceptAnyNumberForm) {
    struct Case {
        std::vector<uint8_t> bytes;
        float expected;
    };
    const std::vector<Case> cases = {
        {Bytes({0xca, 0x3f, 0xc0, 0x00, 0x00}), 1.5f},
        {Bytes({0xcb, 0x40, 0x3e, 0x00, 0, 0, 0, 0, 0}), 30.0f},
        {Bytes({0x03}), 3.0f},
        {Bytes({0x1e}), 30.0f},
        {Bytes({0xfe}), -2.0f},
        {Bytes({0xcd, 0x01, 0x00}), 256.0f},
        {Bytes({0xcf, 0, 0, 0, 0x01, 0, 0, 0, 0}), 4294967296.0f},
    };
    for (const auto& c : cases) {
        MessagePackReader reader(c.bytes);
        EXPECT_EQ(reader.ReadFloat32(), c.expected) << recordsamples::Hex(c.bytes);
    }
}

// The same text with its length inside the first byte or in one, two or four further bytes. The
// 300-character text needs the two-byte length 0x01 0x2c.
TEST(MessagePackReaderTest, StringsOfEveryFormGiveTheirBytes) {
    const std::string long300(300, 'k');
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {Bytes({0xa4, "Coin"}), "Coin"},
        {Bytes({0xd9, 0x04, "Coin"}), "Coin"},
        {Bytes({0xda, 0x00, 0x04, "Coin"}), "Coin"},
        {Bytes({0xdb, 0x00, 0x00, 0x00, 0x04, "Coin"}), "Coin"},
        {Bytes({0xda, 0x01, 0x2c, long300}), long300},
        {Bytes({0xa0}), ""},
    };
    for (const auto& [bytes, expected] : cases) {
        MessagePackReader reader(bytes);
        EXPECT_EQ(reader.ReadStringBytes(), expected);
        EXPECT_TRUE(reader.AtEnd());
    }
}

// The range cases sit right at the border: 0x80000000 is 2147483648, one above the largest int32,
// and the int64 case is -2147483649, one below the smallest.
TEST(MessagePackReaderTest, MalformedInputFails) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Each case brings its own read, since the same bytes can be valid for one method and
        // wrong for another.
        std::function<void(MessagePackReader&)> read;
    };
    // Array and map headers fail by themselves when the count cannot fit. An element takes at
    // least one byte, so 0x93 with two bytes left is already wrong, and a caller does not get to
    // reserve room for four billion elements.
    const std::vector<Case> cases = {
        {"nil as int", Bytes({0xc0}), [](auto& r) { r.ReadInt32(); }},
        {"nil as bool", Bytes({0xc0}), [](auto& r) { r.ReadBool(); }},
        {"int as bool", Bytes({0x01}), [](auto& r) { r.ReadBool(); }},
        {"text as int", Bytes({0xa1, "1"}), [](auto& r) { r.ReadInt32(); }},
        {"float as int", Bytes({0xca, 0, 0, 0, 0}), [](auto& r) { r.ReadInt32(); }},
        {"uint32 above int32", Bytes({0xce, 0x80, 0, 0, 0}), [](auto& r) { r.ReadInt32(); }},
        {"uint64 above int32", Bytes({0xcf, 0, 0, 0, 0x01, 0, 0, 0, 0}), [](auto& r) { r.ReadInt32(); }},
        {"int64 below int32", Bytes({0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}),
         [](auto& r) { r.ReadInt32(); }},
        {"text as float", Bytes({0xa0}), [](auto& r) { r.ReadFloat32(); }},
        {"nil as float", Bytes({0xc0}), [](auto& r) { r.ReadFloat32(); }},
        {"int as string", Bytes({0x01}), [](auto& r) { r.ReadStringBytes(); }},
        {"nil as string", Bytes({0xc0}), [](auto& r) { r.ReadStringBytes(); }},
        {"map as array", Bytes({0x80}), [](auto& r) { r.ReadArrayHeader(); }},
        {"array as map", Bytes({0x90}), [](auto& r) { r.ReadMapHeader(); }},
        {"nothing left", Bytes({}), [](auto& r) { r.ReadInt32(); }},
        {"uint16 cut short", Bytes({0xcd, 0x01}), [](auto& r) { r.ReadInt32(); }},
        {"text cut short", Bytes({0xa4, "Coi"}), [](auto& r) { r.ReadStringBytes(); }},
        {"str32 longer than the data", Bytes({0xdb, 0xff, 0xff, 0xff, 0xff, "x"}),
         [](auto& r) { r.ReadStringBytes(); }},
        {"array announcing more than remains", Bytes({0x93, 0x01, 0x02}),
         [](auto& r) { r.ReadArrayHeader(); }},
        {"array32 announcing four billion", Bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0x00}),
         [](auto& r) { r.ReadArrayHeader(); }},
        {"map16 announcing more than remains", Bytes({0xde, 0x01, 0x00, 0xa0, 0x00}),
         [](auto& r) { r.ReadMapHeader(); }},
        {"skip of the never-used code", Bytes({0xc1}), [](auto& r) { r.Skip(); }},
        {"skip of a cut array", Bytes({0x92, 0x01}), [](auto& r) { r.Skip(); }},
        {"skip of a huge map", Bytes({0xdf, 0x7f, 0xff, 0xff, 0xff}), [](auto& r) { r.Skip(); }},
        {"skip of a cut bin", Bytes({0xc4, 0x05, 0x00}), [](auto& r) { r.Skip(); }},
    };
    for (const auto& c : cases) {
        // Built outside the expectation, so the error has to come from the read and not from the
        // constructor.
        MessagePackReader reader(c.bytes);
        EXPECT_THROW(c.read(reader), MessagePackError) << c.what;
    }
}

// Extension values carry a type byte besides their length: 0xd6 is followed by one type byte and
// four data bytes. The nested map reads as a: [{}], b: [false, [1, 2, 3]], so skipping has to keep
// count across several open levels.
TEST(MessagePackReaderTest, SkipsWholeValuesOfEveryKind) {
    // Each value is followed by the marker 0x2a, which must be the next thing read.
    const std::vector<std::vector<uint8_t>> values = {
        Bytes({0x05}),
        Bytes({0xc0}),
        Bytes({0xc3}),
        Bytes({0xcb, 0, 0, 0, 0, 0, 0, 0, 0}),
        Bytes({0xd9, 0x02, "ab"}),
        Bytes({0xc4, 0x02, 0x01, 0x02}),
        Bytes({0xd6, 0x01, 0, 0, 0, 0}),
        Bytes({0xc7, 0x01, 0x05, 0xff}),
        Bytes({0x82, 0xa1, "a", 0x91, 0x80, 0xa1, "b", 0xdc, 0x00, 0x02, 0xc2, 0x93, 0x01, 0x02, 0x03}),
        Bytes({0xde, 0x00, 0x01, 0xa0, 0xdd, 0x00, 0x00, 0x00, 0x01, 0xa3, "xyz"}),
    };
    for (const auto& value : values) {
        std::vector<uint8_t> bytes = value;
        bytes.push_back(0x2a);
        MessagePackReader reader(bytes);
        reader.Skip();
        // Any other number means that `Skip` stopped too early or went too far.
        EXPECT_EQ(reader.ReadInt32(), 0x2a) << recordsamples::Hex(value);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(MessagePackReaderTest, SkipsHostileNestingWithoutRecursion) {
    // A million nested arrays would overflow the stack of a recursive skip.
    std::vector<uint8_t> bytes(1000000, 0x91);
    // Each 0x91 opens an array of one element, so this single nil completes all the million arrays
    // and the 7 after it stands outside them.
    bytes.push_back(0xc0);
    bytes.push_back(0x07);
    MessagePackReader reader(bytes);
    reader.Skip();
    EXPECT_EQ(reader.ReadInt32(), 7);
}

TEST(MessagePackReaderTest, DepthLimitFailsWithItsText) {
    std::vector<uint8_t> none;
    // The input is empty because stepping in and out only counts levels and reads nothing.
    MessagePackReader reader(none, 2);
    reader.StepIn();
    reader.StepIn();
    try {
        reader.StepIn();
        FAIL() << "the third step must fail";
    } catch (const MessagePackError& error) {
        EXPECT_STREQ(
            error.what(),
            "This msgpack sequence has an object graph that exceeds the maximum depth allowed of 2.");
    }
    // Shows that the refused step was not counted: from depth 2 one step out gives 1, so another
    // step in fits the limit. Had it counted, this step would fail too.
    reader.StepOut();
    EXPECT_NO_THROW(reader.StepIn());
}

// A value other than nil stays in place for the next read, and at the end of the data the answer
// is false, not an error.
TEST(MessagePackReaderTest, NilIsConsumedOnlyWhenPresent) {
    auto bytes = Bytes({0xc0, 0x01});
    MessagePackReader reader(bytes);
    EXPECT_TRUE(reader.TryReadNil());
    EXPECT_FALSE(reader.TryReadNil());
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_FALSE(reader.TryReadNil());
}

} // namespace
