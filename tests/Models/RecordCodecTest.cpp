/*
 * Tests the encoding of bare records, without the union key, from two sides. Typed tests run over
 * AllRecords with generated samples, and tables of hand-written bytes fix the format and the
 * tolerance of the reader. A round trip alone would miss a mistake that writer and reader share,
 * which is why golden bytes and msgpack-cxx are consulted as well. Encode and Decode from the
 * samples header do the work, and Decode also checks that no bytes are left over.
 */
#include "Models/RecordCodec.h"

#include <gtest/gtest.h>

#include "Models/MessagePackError.h"
#include "tests/Models/Bytes.h"
#include "tests/Models/MsgpackReference.h"
#include "tests/Models/RecordSamples.h"

using namespace Pelmora::Models;
using namespace recordsamples;

namespace {

template <class T> class EveryRecordTest : public ::testing::Test {};
TYPED_TEST_SUITE(EveryRecordTest, AllRecords);

TYPED_TEST(EveryRecordTest, RoundTripsWithEveryFieldSet) {
    // A shift of 7 is no multiple of 11, 6, 5 or 15, the lengths of the cycles that Fill uses for
    // integers, texts, enumerations and action keys, so the second pass starts each cycle at
    // another place.
    for (int seed : {0, 7}) {
        const TypeParam sample = Sample<TypeParam>(seed);
        const auto bytes = Encode(sample);
        const TypeParam decoded = Decode<TypeParam>(bytes);
        // Records are compared through their trees, which needs no equality operator on the record
        // types. Encoding the decoded record again then shows that the bytes are stable.
        EXPECT_EQ(ToTree(decoded), ToTree(sample));
        EXPECT_EQ(Hex(Encode(decoded)), Hex(bytes));
    }
}

// Defaults reach what filled samples do not: optional fields that are null, and so are written as
// nil.
TYPED_TEST(EveryRecordTest, RoundTripsAtItsDefaults) {
    const TypeParam empty{};
    const auto bytes = Encode(empty);
    EXPECT_EQ(ToTree(Decode<TypeParam>(bytes)), ToTree(empty));
}

TYPED_TEST(EveryRecordTest, IndependentDecoderReadsTheSameStructure) {
    const TypeParam sample = Sample<TypeParam>(3);
    // The right side comes from the field tables and the left from a foreign decoder, so the
    // project's own reader takes no part in this check.
    EXPECT_EQ(ReferenceDecode(Encode(sample)), ToTree(sample));
    EXPECT_EQ(ReferenceDecode(Encode(TypeParam{})), ToTree(TypeParam{}));
}

TYPED_TEST(EveryRecordTest, NilReadsAsNull) {
    auto bytes = Bytes({0xc0});
    MessagePackReader reader(bytes);
    // Starts with a filled value, so the test fails if nil merely leaves the target untouched.
    std::optional<TypeParam> value = Sample<TypeParam>();
    ReadValue(reader, value);
    EXPECT_FALSE(value.has_value());
}

struct GoldenCase {
    const char* what;
    std::vector<uint8_t> actual;
    std::vector<uint8_t> expected;
};

// The record starts value-initialised, so a case sets just the fields it is about and the
// remaining bytes show the defaults. T is named by the caller, while the type of the callback is
// deduced.
template <class T, class Fill> std::vector<uint8_t> EncodeWith(Fill fill) {
    T record{};
    fill(record);
    return Encode(record);
}

// A record with fields is a map that lists them in table order, null or default ones included, so
// its header does not depend on the content. GeneralResources is thus 82 with Coin as 05 and Gem
// 300 as cd 01 2c.
TEST(RecordCodecTest, GoldenBytes) {
    // 300 bytes exceed the 255 that str8 can announce, so the text gets the header da 01 2c.
    const std::string long300(300, 'u');
    const std::vector<GoldenCase> cases = {
        {"GeneralResources with Coin 5 and Gem 300",
         EncodeWith<GeneralResources>([](auto& r) { r.Coin = 5, r.Gem = 300; }),
         Bytes({0x82, 0xa4, "Coin", 0x05, 0xa3, "Gem", 0xcd, 0x01, 0x2c})},
        {"GameplayProgress with both lists empty", EncodeWith<GameplayProgress>([](auto& r) {
             // emplace makes the lists present but empty, which is written as 90; the next case
             // leaves them unset and gets c0.
             r.UnlockedStagesData.emplace(), r.AchievementsData.emplace();
         }),
         Bytes({0x82, 0xb2, "UnlockedStagesData", 0x90, 0xb0, "AchievementsData", 0x90})},
        {"GameplayProgress with both lists null", EncodeWith<GameplayProgress>([](auto&) {}),
         Bytes({0x82, 0xb2, "UnlockedStagesData", 0xc0, 0xb0, "AchievementsData", 0xc0})},
        {"PingRequest is an empty map", EncodeWith<PingRequest>([](auto&) {}), Bytes({0x80})},
        {"GetLeaderboardsRequest is an empty map", EncodeWith<GetLeaderboardsRequest>([](auto&) {}),
         Bytes({0x80})},
        {"EmptyMessage is an empty array", EncodeWith<EmptyMessage>([](auto&) {}), Bytes({0x90})},
        {"the 48-byte key takes str8", EncodeWith<GetPlayerMainMenuDataRequest>([](auto& r) {
             // Field names follow the same length rule as other texts: 48 bytes is more than a
             // fixstr can hold, hence d9 30.
             r.IsFirstTimeSendingThisRequestInTheCurrentSession = true;
         }),
         Bytes({0x81, 0xd9, 0x30, "IsFirstTimeSendingThisRequestInTheCurrentSession", 0xc3})},
        {"the 34-byte key takes str8, the reply's base field comes last",
         EncodeWith<SkipRestaurantItemUpgradeWithAdResponse>([](auto& r) {
             // The order of these assignments has no influence on the output; the field table puts
             // the inherited field behind the reply's own.
             r.CanSkipRestaurantItemUpgradeWithAd = true;
             r.RequestValidityState = RequestValidityState::Invalid;
         }),
         Bytes({0x82, 0xd9, 0x22, "CanSkipRestaurantItemUpgradeWithAd", 0xc3, 0xb4, "RequestValidityState",
                0x01})},
        {"the 31-byte key is still a fixstr",
         EncodeWith<LeaderboardConfig>([](auto& r) { r.IsActive = false; }),
         Bytes({0x82, 0xa8, "IsActive", 0xc2, 0xbf, "DailyLeaderboardTopRanksRewards", 0xc0})},
        {"no purchase limit is nil", EncodeWith<PlayerShopBundle>([](auto&) {}),
         Bytes({0x82, 0xaa, "ShopBundle", 0xc0, 0xb5, "RemainedPurchaseCount", 0xc0})},
        {"a purchase limit of 2", EncodeWith<PlayerShopBundle>([](auto& r) { r.RemainedPurchaseCount = 2; }),
         Bytes({0x82, 0xaa, "ShopBundle", 0xc0, 0xb5, "RemainedPurchaseCount", 0x02})},
        {"a list of enumerations [Admob, Tapsell]", EncodeWith<GeneralConfigs>([](auto& r) {
             // Enumerations travel as their numbers and keep the order of the list: Admob is 2 and
             // Tapsell is 0, giving 92 02 00.
             r.AdNetworksInOrder = std::vector{AdNetwork::Admob, AdNetwork::Tapsell};
         }),
         Bytes({0x83, 0xb1, "AdNetworksInOrder", 0x92, 0x02, 0x00, 0xab, "PaymentInfo", 0xc0, 0xaa,
                "MerchantID", 0xc0})},
        {"AuthenticateRequest has four keys, no migrated save is nil",
         EncodeWith<AuthenticateRequest>([](auto& r) {
             r.IsFirstAuthentication = true;
             // ClientData has to be created before Market can be set. Its seven other fields stay
             // null and are written as nil, so the nested map still announces eight keys with 88.
             r.ClientData.emplace().Market = Market::Myket;
         }),
         Bytes({0x84, 0xb5, "IsFirstAuthentication",
                0xc3, 0xae, "HasOfflineData",
                0xc2, 0xaa, "ClientData",
                0x88, 0xa8, "DeviceID",
                0xc0, 0xa6, "Market",
                0x02, 0xaa, "AppVersion",
                0xc0, 0xa7, "Country",
                0xc0, 0xaa, "DeviceName",
                0xc0, 0xab, "DeviceModel",
                0xc0, 0xa8, "DeviceOS",
                0xc0, 0xb6, "GameplayConfigsVersion",
                0xc0, 0xb4, "OldPelmoraPlayerData",
                0xc0})},
        {"a festival lists its own keys first, then the event's", EncodeWith<FoodFestival>([](auto& r) {
             r.Stage = Stage::Pizza;
             r.ID = 7;
             // The date is carried as plain text, here 15 bytes, so its header is af.
             r.EndDateTimeString = "2024,3,9,23,0,0";
         }),
         Bytes({0x84, 0xa5, "Stage", 0x03, 0xb2, "FoodFestivalConfig", 0xc0, 0xa2, "ID", 0x07, 0xb1,
                "EndDateTimeString", 0xaf, "2024,3,9,23,0,0"})},
        // One record of each kind of field.
        {"int32 in every width", EncodeWith<InterstitialAdConfig>([](auto& r) {
             // -200 needs an int16 and becomes d1 ff 38; 70000 needs 32 bits and becomes ce 00 01
             // 11 70. The two booleans are left at false.
             r.MaxAdCountPerDay = -200;
             r.RequiredLevelsToShowAd = 70000;
         }),
         Bytes({0x84, 0xa8, "IsActive", 0xc2, 0xb2, "IsOnlyForNonBuyers", 0xc2, 0xb0, "MaxAdCountPerDay",
                0xd1, 0xff, 0x38, 0xb6, "RequiredLevelsToShowAd", 0xce, 0x00, 0x01, 0x11, 0x70})},
        {"float32, array of float32, array of arrays of int32, array of int32",
         EncodeWith<FoodFestivalDifficultyLevel>([](auto& r) {
             r.Level = 1;
             // The inner lists have their own headers, so {1, 2} and {} become 92 01 02 and 90
             // inside the outer 92.
             r.OrderTierCombinations = std::vector<std::vector<int32_t>>{{1, 2}, {}};
             // 30.0 is ca 41 f0 00 00. Float fields left at zero still take five bytes, unlike the
             // integer zero, which takes one.
             r.CustomerTime = 30.0f;
             r.CustomerServedBonusTimes = std::vector{1.5f};
             r.DelayCustomerTimeInterval = std::vector{2, 5};
         }),
         Bytes({0x8b,
                0xa5,
                "Level",
                0x01,
                0xb5,
                "OrderTierCombinations",
                0x92,
                0x92,
                0x01,
                0x02,
                0x90,
                0xd9,
                0x24,
                "RequiredCustomersToBeServedToLevelUp",
                0x00,
                0xac,
                "CustomerTime",
                0xca,
                0x41,
                0xf0,
                0x00,
                0x00,
                0xb8,
                "CustomerServedBonusTimes",
                0x91,
                0xca,
                0x3f,
                0xc0,
                0x00,
                0x00,
                0xba,
                "CustomerServedBonusTipTime",
                0xca,
                0,
                0,
                0,
                0,
                0xad,
                "TipMaxSeconds",
                0xca,
                0,
                0,
                0,
                0,
                0xd9,
                0x23,
                "OrderCompletionCustomerTimeIncrease",
                0xca,
                0,
                0,
                0,
                0,
                0xb4,
                "CustomerStepDuration",
                0xca,
                0,
                0,
                0,
                0,
                0xb5,
                "DelayVsCustomerChance",
                0xca,
                0,
                0,
                0,
                0,
                0xb9,
                "DelayCustomerTimeInterval",
                0x92,
                0x02,
                0x05})},
        {"array of arrays of text", EncodeWith<FoodFestivalOrderTier>([](auto& r) {
             r.Tier = 2;
             // One order of two texts: 91 for the outer list, then 92 for the inner one.
             r.Orders = std::vector<std::vector<std::string>>{{"Kabab", "Doogh"}};
         }),
         Bytes({0x82, 0xa4, "Tier", 0x02, 0xa6, "Orders", 0x91, 0x92, 0xa5, "Kabab", 0xa5, "Doogh"})},
        {"nested record and enumeration, a str16 text", EncodeWith<FoodFestivalDialogue>([&](auto& r) {
             r.Character = FoodFestivalCharacter::Vedod;
             r.Text = long300;
         }),
         Bytes({0x82, 0xa9, "Character", 0x02, 0xa4, "Text", 0xda, 0x01, 0x2c, long300})},
        {"list of records", EncodeWith<DailyRewardConfig>([](auto& r) {
             r.IsActive = true;
             // The inner braces form one record with Coin 1 and Gem 2, not two records, so the
             // list header is 91.
             r.Rewards = std::vector<GeneralResources>{{1, 2}};
         }),
         Bytes({0x82, 0xa8, "IsActive", 0xc3, 0xa7, "Rewards", 0x91, 0x82, 0xa4, "Coin", 0x01, 0xa3, "Gem",
                0x02})},
        {"a text kept empty is not null", EncodeWith<LocalizedText>([](auto& r) { r.Farsi = ""; }),
         Bytes({0x82, 0xa5, "Farsi", 0xa0, 0xa7, "English", 0xc0})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(c.actual), Hex(c.expected)) << c.what;
    }
}

TEST(RecordCodecTest, KeysInAnyOrderRepeatedOrUnknown) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t coin, gem;
    };
    // Keys are matched by their exact bytes. A repeated key overwrites the earlier value, an
    // absent one leaves the default, and the value of an unknown one is skipped. In the nested
    // case the value of Extra is a map holding lists, and if any part of it were left unread, the
    // reader would not find Gem next.
    const std::vector<Case> cases = {
        {"declaration order", Bytes({0x82, 0xa4, "Coin", 0x05, 0xa3, "Gem", 0x06}), 5, 6},
        {"reversed", Bytes({0x82, 0xa3, "Gem", 0x06, 0xa4, "Coin", 0x05}), 5, 6},
        {"repeated: the last wins", Bytes({0x83, 0xa4, "Coin", 0x05, 0xa3, "Gem", 0x06, 0xa4, "Coin", 0x09}),
         9, 6},
        {"missing key keeps its default", Bytes({0x81, 0xa3, "Gem", 0x06}), 0, 6},
        {"a key differing only in case is unknown", Bytes({0x82, 0xa4, "coin", 0x05, 0xa3, "Gem", 0x06}), 0,
         6},
        {"unknown nested content is skipped whole",
         Bytes({0x83, 0xa4, "Coin", 0x05, 0xa5, "Extra", 0x82, 0xa1, "a", 0x92, 0x91, 0x01, 0xa0, 0xa1, "b",
                0x90, 0xa3, "Gem", 0x06}),
         5, 6},
        {"keys as str8, str16 and str32",
         Bytes({0x82, 0xd9, 0x04, "Coin", 0x05, 0xdb, 0x00, 0x00, 0x00, 0x03, "Gem", 0x06}), 5, 6},
        {"key prefix is not the key", Bytes({0x82, 0xa3, "Coi", 0x05, 0xa5, "Gemss", 0x06}), 0, 0},
        {"integers in long forms", Bytes({0x82, 0xa4, "Coin", 0xd2, 0, 0, 0, 5, 0xa3, "Gem", 0xcc, 0x06}), 5,
         6},
    };
    for (const auto& c : cases) {
        // Decode also expects the end of the data, so a skipped value must be passed over to its
        // exact length.
        auto record = Decode<GeneralResources>(c.bytes);
        EXPECT_EQ(record.Coin, c.coin) << c.what;
        EXPECT_EQ(record.Gem, c.gem) << c.what;
    }
}

TEST(RecordCodecTest, LongKeysMatchWhateverTheirStringHeader) {
    // The writer uses the first header for this 34-byte name, 34 being 0x22. The str16 and str32
    // headers are longer than needed but carry the same name, so the lookup must depend on the
    // text and not on its header.
    for (const auto& header :
         {Bytes({0xd9, 0x22}), Bytes({0xda, 0x00, 0x22}), Bytes({0xdb, 0, 0, 0, 0x22})}) {
        auto bytes = Bytes({0x81});
        bytes.insert(bytes.end(), header.begin(), header.end());
        for (uint8_t c : std::string("CanSkipRestaurantItemUpgradeWithAd"))
            bytes.push_back(c);
        bytes.push_back(0xc3);
        EXPECT_TRUE(Decode<SkipRestaurantItemUpgradeWithAdResponse>(bytes).CanSkipRestaurantItemUpgradeWithAd)
            << Hex(header);
    }
}

TEST(RecordCodecTest, NilForRecordTextOrListIsNull) {
    auto record = Decode<PlayerData>(Bytes({0x83, 0xae, "SplitGroupName", 0xc0, 0xaa, "SplitGroup", 0xc0,
                                            0xb6, "ChangedGameplayConfigs", 0xc0}));
    EXPECT_FALSE(record.SplitGroupName);
    EXPECT_FALSE(record.SplitGroup);
    EXPECT_FALSE(record.ChangedGameplayConfigs);

    auto deletion = Decode<ChangedGameplayConfig>(
        Bytes({0x82, 0xa8, "FilePath", 0xa5, "a\\b_c", 0xac, "FileDataJson", 0xc0}));
    // The literal holds a single backslash, which makes five bytes and agrees with a5. The path
    // must arrive unchanged.
    EXPECT_EQ(deletion.FilePath, "a\\b_c");
    EXPECT_FALSE(deletion.FileDataJson);
}

TEST(RecordCodecTest, NullAndEmptyListsStayApart) {
    UnlockedStageData record;
    // One list is made present and empty while LevelsStars stays null, so a single round trip
    // shows both states.
    record.StageItems.emplace();
    auto decoded = Decode<UnlockedStageData>(Encode(record));
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(decoded.StageItems);
    EXPECT_TRUE(decoded.StageItems->empty());
    EXPECT_FALSE(decoded.LevelsStars);
}

TEST(RecordCodecTest, NilElementsOfListsReadAsDefaults) {
    // The elements of this list are plain records with no null state. A nil among them still takes
    // its place as a default record, so the second element keeps its index and its Gem of 4.
    auto record =
        Decode<DailyRewardConfig>(Bytes({0x81, 0xa7, "Rewards", 0x92, 0xc0, 0x81, 0xa3, "Gem", 0x04}));
    ASSERT_TRUE(record.Rewards);
    ASSERT_EQ(record.Rewards->size(), 2u);
    EXPECT_EQ((*record.Rewards)[0].Gem, 0);
    EXPECT_EQ((*record.Rewards)[1].Gem, 4);

    // The same rule at two levels: the nil in the outer list becomes an empty list, and the nil
    // inside the inner list becomes an empty text.
    auto tier = Decode<FoodFestivalOrderTier>(Bytes({0x81, 0xa6, "Orders", 0x92, 0xc0, 0x91, 0xc0}));
    ASSERT_TRUE(tier.Orders);
    EXPECT_EQ(*tier.Orders, (std::vector<std::vector<std::string>>{{}, {""}}));
}

TEST(RecordCodecTest, FloatFieldsAcceptIntegers) {
    // 1e is the integer 30. The list mixes the integer 3 with 1.5 as a float64, so both integers
    // and wider floats are converted; these values are exact in float32, which allows comparison
    // with ==.
    auto level = Decode<FoodFestivalDifficultyLevel>(
        Bytes({0x82, 0xac, "CustomerTime", 0x1e, 0xb8, "CustomerServedBonusTimes", 0x92, 0x03, 0xcb, 0x3f,
               0xf8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(level.CustomerTime, 30.0f);
    EXPECT_EQ(level.CustomerServedBonusTimes, (std::vector<float>{3.0f, 1.5f}));
}

TEST(RecordCodecTest, EnumerationsKeepValuesWithoutMembers) {
    // No member of this enumeration has the number 0, yet the number is kept as it came instead of
    // being rejected or replaced.
    auto reward = Decode<FoodFestivalMilestoneReward>(Bytes({0x81, 0xaa, "RewardType", 0x00}));
    EXPECT_EQ(static_cast<int32_t>(reward.RewardType), 0);
    EXPECT_FALSE(IsEnumMember(reward.RewardType));

    // cc 02 is a longer form than 2 needs, and it must still give the member.
    auto client = Decode<ClientData>(Bytes({0x81, 0xa6, "Market", 0xcc, 0x02}));
    EXPECT_EQ(client.Market, Market::Myket);

    // 256 does not fit in one byte, so a reader that cut enumerations to eight bits would give 0
    // here.
    auto stageData = Decode<UnlockedStageData>(Bytes({0x81, 0xa5, "Stage", 0xcd, 0x01, 0x00}));
    EXPECT_EQ(static_cast<int32_t>(stageData.Stage), 256);
    // Ten bytes in hex take 20 digits and 9 spaces, hence 29 characters: the map header, the name
    // Stage and the value.
    EXPECT_EQ(Hex(Encode(stageData)).substr(0, 29), "85 a5 53 74 61 67 65 cd 01 00");
    EXPECT_EQ(Decode<UnlockedStageData>(Encode(stageData)).Stage, stageData.Stage);
}

TEST(RecordCodecTest, RecordsWithoutFieldsTakeAnyValue) {
    // PingRequest has no fields to look for, so an empty map, a list, a map with an unknown key
    // and a bare integer are each skipped as one value. Nil is the exception and gives null.
    for (const auto& bytes :
         {Bytes({0x80}), Bytes({0x93, 0x01, 0x02, 0x03}), Bytes({0x81, 0xa1, "x", 0x01}), Bytes({0x05})}) {
        MessagePackReader reader(bytes);
        // Reading into an optional makes it visible that a record was created.
        std::optional<PingRequest> ping;
        ReadValue(reader, ping);
        EXPECT_TRUE(ping.has_value()) << Hex(bytes);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(RecordCodecTest, MalformedRecordsFail) {
    // The two truncated cases differ in kind: 82 promises two entries and one is there, while 8f
    // promises fifteen with only six bytes left. ce 80 00 00 00 is 2147483648, one more than the
    // largest int32.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"nil where an int32 is expected", Bytes({0x81, 0xa4, "Coin", 0xc0})},
        {"a text where an int32 is expected", Bytes({0x81, 0xa4, "Coin", 0xa1, "5"})},
        {"an array in place of the map", Bytes({0x92, 0x01, 0x02})},
        {"a key that is no string", Bytes({0x81, 0x01, 0x02})},
        {"a nil key", Bytes({0x81, 0xc0, 0x02})},
        {"data ending inside the map", Bytes({0x82, 0xa4, "Coin", 0x05})},
        {"a map announcing more entries than bytes remain", Bytes({0x8f, 0xa4, "Coin", 0x05})},
        {"a value beyond int32", Bytes({0x81, 0xa4, "Coin", 0xce, 0x80, 0, 0, 0})},
    };
    for (const auto& [what, bytes] : cases) {
        MessagePackReader reader(bytes);
        GeneralResources record;
        EXPECT_THROW(ReadValue(reader, record), MessagePackError) << what;
    }
    // The record used in the table has no boolean field, so this case needs another type.
    auto nilBool = Bytes({0x81, 0xa8, "IsActive", 0xc0});
    MessagePackReader reader(nilBool);
    DailyRewardConfig config;
    EXPECT_THROW(ReadValue(reader, config), MessagePackError) << "nil where a bool is expected";
}

TEST(RecordCodecTest, NestingCountsRecordsAndCollections) {
    // GameplayProgress > list > UnlockedStageData > list > StageItem: five steps.
    auto bytes = Bytes({0x81, 0xb2, "UnlockedStagesData", 0x91, 0x81, 0xaa, "StageItems", 0x91, 0x80});
    // The limit is inclusive: five steps pass with a limit of 5 and fail with 4. The innermost
    // StageItem is an empty map and still counts as a step.
    for (int32_t maxDepth : {5, 4}) {
        MessagePackReader reader(bytes, maxDepth);
        GameplayProgress progress;
        if (maxDepth == 5) {
            EXPECT_NO_THROW(ReadValue(reader, progress));
        } else {
            EXPECT_THROW(ReadValue(reader, progress), MessagePackError);
        }
    }
}

} // namespace
