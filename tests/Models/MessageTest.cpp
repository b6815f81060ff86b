/*
 * Checks the union envelope around messages: a two-element array of an integer key and the
 * record's body, from which decoding picks the concrete type. Typed tests send a generated sample
 * of each union member through Serialize and Deserialize and compare memory trees, bytes and the
 * reading of msgpack-cxx. The other tests feed hand-written entries to cover nil, unknown keys,
 * other integer forms, malformed input and use from two threads.
 */
#include "Models/Message.h"

#include <gtest/gtest.h>

#include <thread>

#include "Models/MessagePackError.h"
#include "tests/Models/Bytes.h"
#include "tests/Models/MsgpackReference.h"
#include "tests/Models/RecordSamples.h"

using namespace Pelmora::Models;
using namespace recordsamples;

namespace {

// The fixture has no state; it exists so that the typed tests can be instantiated for each type in
// MessageMembers.
template <class T> class EveryMessageTest : public ::testing::Test {};
TYPED_TEST_SUITE(EveryMessageTest, MessageMembers);

TYPED_TEST(EveryMessageTest, RoundTripsThroughTheUnionAsItsOwnType) {
    const TypeParam sample = Sample<TypeParam>(5);
    const auto bytes = sample.Serialize();
    // Guards the six-byte slice below, which would run past the end of a shorter result.
    ASSERT_GE(bytes.size(), 6u);
    // The key is written in the five-byte int32 form whatever its size, so key 24 gives 92 d2 00
    // 00 00 18. The expectation fills just the lowest byte, which suffices for keys below 256.
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + 6}),
              Hex(Bytes({0x92, 0xd2, 0x00, 0x00, 0x00, TypeParam::Key})));

    std::unique_ptr<Message> decoded = Message::Deserialize(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->UnionKey(), TypeParam::Key);
    const TypeParam* typed = decoded->As<TypeParam>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(ToTree(*typed), ToTree(sample));
    // Encoding through the base pointer must still find the concrete type and give the same bytes
    // as the direct call.
    EXPECT_EQ(Hex(Message::Serialize(decoded.get())), Hex(bytes));

    EXPECT_EQ(ReferenceDecode(bytes), Tree::array({TypeParam::Key, ToTree(sample)}));
}

TYPED_TEST(EveryMessageTest, IsNoOtherMember) {
    TypeParam message;
    const Message& root = message;
    EXPECT_EQ(root.As<TypeParam>(), &message);
    // Each type is tried against one foreign type: PingResponse, or PingRequest when PingResponse
    // itself is under test.
    if constexpr (!std::is_same_v<TypeParam, PingResponse>) {
        EXPECT_EQ(root.As<PingResponse>(), nullptr);
    } else {
        EXPECT_EQ(root.As<PingRequest>(), nullptr);
    }
}

// Types outside the union have no key to write, so they encode as a single nil even when they hold
// content: the text "x" in the ErrorMessage does not reach the output.
TEST(MessageTest, GoldenEntries) {
    ReconnectResponse invalid;
    invalid.RequestValidityState = RequestValidityState::Invalid;
    ErrorMessage error;
    error.Message = "x";
    // Kept in a variable because both iterators of the slice must come from the same vector. Its
    // seven bytes are the array header, the five-byte key and the header of the body's map.
    const auto login = AuthenticateRequest{}.Serialize();
    struct Case {
        const char* what;
        std::vector<uint8_t> actual, expected;
    };
    const std::vector<Case> entries = {
        {"PingRequest", PingRequest{}.Serialize(), Bytes({0x92, 0xd2, 0x00, 0x00, 0x00, 0x0a, 0x80})},
        {"GetLeaderboardsRequest", GetLeaderboardsRequest{}.Serialize(),
         Bytes({0x92, 0xd2, 0x00, 0x00, 0x00, 0x1f, 0x80})},
        {"ReconnectResponse marked Invalid", invalid.Serialize(),
         Bytes({0x92, 0xd2, 0x00, 0x00, 0x00, 0x18, 0x81, 0xb4, "RequestValidityState", 0x01})},
        {"key 0 in its long form",
         {login.begin(), login.begin() + 7},
         Bytes({0x92, 0xd2, 0x00, 0x00, 0x00, 0x00, 0x84})},
        {"ErrorMessage has no key", error.Serialize(), Bytes({0xc0})},
        {"SuccessMessage has no key", SuccessMessage{}.Serialize(), Bytes({0xc0})},
        {"EmptyMessage has no key", EmptyMessage{}.Serialize(), Bytes({0xc0})},
        {"ResponseMessage has no key", ResponseMessage{}.Serialize(), Bytes({0xc0})},
        {"Message has no key", Message{}.Serialize(), Bytes({0xc0})},
        {"null", Message::Serialize(nullptr), Bytes({0xc0})},
    };
    for (const auto& c : entries) {
        EXPECT_EQ(Hex(c.actual), Hex(c.expected)) << c.what;
    }
}

TEST(MessageTest, ReadsKeysInAnyIntegerForm) {
    // The same key 11 as a fixint, a uint8 and an int32. Reading is more lenient than writing,
    // which uses the last form.
    for (const auto& bytes : {Bytes({0x92, 0x0b, 0x81, 0xad, "HasConnection", 0xc3}),
                              Bytes({0x92, 0xcc, 0x0b, 0x81, 0xad, "HasConnection", 0xc3}),
                              Bytes({0x92, 0xd2, 0, 0, 0, 0x0b, 0x81, 0xad, "HasConnection", 0xc3})}) {
        auto message = Message::Deserialize(bytes);
        ASSERT_NE(message, nullptr) << Hex(bytes);
        const auto* ping = message->As<PingResponse>();
        ASSERT_NE(ping, nullptr);
        EXPECT_TRUE(ping->HasConnection);
        EXPECT_EQ(ping->RequestValidityState, RequestValidityState::Valid);
    }
}

TEST(MessageTest, UnknownKeysGiveNullAndStayInStep) {
    // In turn: key 37, which is no member; key -1 with an array as its body; the known key 10 with
    // a nil body; and a bare nil in place of the entry.
    for (const auto& entry : {Bytes({0x92, 0xd2, 0, 0, 0, 0x25, 0x81, 0xa1, "a", 0x92, 0x01, 0x02}),
                              Bytes({0x92, 0xff, 0x91, 0x80}), Bytes({0x92, 0x0a, 0xc0}), Bytes({0xc0})}) {
        auto bytes = entry;
        // The extra 42 is a marker. Read must consume the rejected body as well, otherwise
        // ReadInt32 would land inside it instead of on the marker.
        bytes.push_back(0x2a);
        MessagePackReader reader(bytes);
        EXPECT_EQ(Message::Read(reader), nullptr) << Hex(entry);
        EXPECT_EQ(reader.ReadInt32(), 0x2a);
    }
}

TEST(MessageTest, MalformedEntriesFail) {
    try {
        Message::Deserialize(Bytes({0x93, 0x0a, 0x80, 0x80}));
        // FAIL records the failure and returns without throwing, so the handler below does not
        // swallow it.
        FAIL() << "three elements must fail";
    } catch (const MessagePackError& error) {
        EXPECT_STREQ(error.what(), "Invalid Union data was detected. Type:global::Pelmora.Models.Message");
    }
    try {
        // A map of two entries has the right count but the wrong kind, so it must be refused with
        // a different message from that of a wrong array length.
        Message::Deserialize(Bytes({0x82, 0xa1, "a", 0x01, 0xa1, "b", 0x02}));
        FAIL() << "a map must fail";
    } catch (const MessagePackError& error) {
        EXPECT_STRNE(error.what(), "Invalid Union data was detected. Type:global::Pelmora.Models.Message");
    }
    // An error inside the body is passed on rather than turned into null: key 1 is known, but its
    // Result may not be nil. A key given as text and empty input fail too.
    EXPECT_THROW(Message::Deserialize(Bytes({0x92, 0x01, 0x81, 0xa6, "Result", 0xc0})), MessagePackError);
    EXPECT_THROW(Message::Deserialize(Bytes({0x92, 0xa1, "1", 0x80})), MessagePackError);
    EXPECT_THROW(Message::Deserialize(Bytes({})), MessagePackError);
}

TEST(MessageTest, ReplyWithoutValidityIsValid) {
    auto message = Message::Deserialize(Bytes({0x92, 0xd2, 0, 0, 0, 0x18, 0x80}));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->As<ReconnectResponse>(), nullptr);
    EXPECT_EQ(message->As<ReconnectResponse>()->RequestValidityState, RequestValidityState::Valid);
}

TEST(MessageTest, AdRepliesAreToldApartByKey) {
    SkipRestaurantItemUpgradeWithAdResponse skip;
    skip.CanSkipRestaurantItemUpgradeWithAd = true;
    auto message = Message::Deserialize(skip.Serialize());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->As<GetInMenuAdRewardResponse>(), nullptr);
    EXPECT_EQ(message->As<UpgradeKitchenItemWithAdResponse>(), nullptr);
    ASSERT_NE(message->As<SkipRestaurantItemUpgradeWithAdResponse>(), nullptr);
    EXPECT_TRUE(message->As<SkipRestaurantItemUpgradeWithAdResponse>()->CanSkipRestaurantItemUpgradeWithAd);
}

TEST(MessageTest, EncodesAndDecodesOnSeveralThreadsAtOnce) {
    const auto response = Sample<AuthenticateResponse>(2);
    const auto expected = response.Serialize();
    // Both threads share only the constant response and the expected bytes; buffers and decoded
    // messages are local to each pass. A failed ASSERT leaves just this lambda, so the join below
    // is still reached.
    auto work = [&] {
        for (int i = 0; i < 200; ++i) {
            auto bytes = response.Serialize();
            auto decoded = Message::Deserialize(bytes);
            ASSERT_NE(decoded, nullptr);
            ASSERT_EQ(decoded->Serialize(), expected);
        }
    };
    std::thread other(work);
    work();
    // The thread uses locals of this test by reference, and destroying a thread that was not
    // joined would terminate the program.
    other.join();
}

} // namespace
