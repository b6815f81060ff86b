/*
 * Checks the wire form of the action queue: an array whose entries are pairs of an action key and
 * a map of that action's fields. A typed test sends each type in `ActionMembers` through
 * `SerializeList` and `DeserializeList`, and golden bytes pin the exact layout. The remaining
 * tests separate input that is tolerated, such as unknown keys and nil entries, from input that
 * fails the whole list.
 */
#include "Models/GameplayActionBase.h"

#include <gtest/gtest.h>

#include "Models/MessagePackError.h"
#include "tests/Models/Bytes.h"
#include "tests/Models/MsgpackReference.h"
#include "tests/Models/RecordSamples.h"

using namespace Pelmora::Models;
using namespace recordsamples;

namespace {

// The list holds unique_ptrs, which an initializer list could not hand over, so the single element
// is pushed.
template <class T> GameplayActionList ListOf(T action) {
    GameplayActionList list;
    list.push_back(std::make_unique<T>(std::move(action)));
    return list;
}

// 0xb6 starts a short string of 22 bytes (0xa0 + 22), the length of the name.
const std::vector<uint8_t> VersionKey = Bytes({0xb6, "GameplayConfigsVersion"});

template <class T> class EveryActionTest : public ::testing::Test {};
TYPED_TEST_SUITE(EveryActionTest, ActionMembers);

TYPED_TEST(EveryActionTest, RoundTripsWithTheVersionAsTheLastKey) {
    TypeParam action = Sample<TypeParam>(4);
    action.GameplayConfigsVersion = "1.2.3";
    // Set to true so that the check after decoding can tell a dropped flag from one that
    // travelled.
    action.IsPending = true;
    const auto bytes = GameplayActionBase::SerializeList(ListOf(action));

    // The version key and its five-byte text must be the very last bytes, which proves the key's
    // place in the map.
    auto tail = VersionKey;
    tail.insert(tail.end(), {0xa5, '1', '.', '2', '.', '3'});
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<ptrdiff_t>(tail.size())));
    // One list element, a pair, then the key as a big-endian int32: five bytes even for a small
    // key. Only its last byte varies, so this comparison suits keys up to 255.
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + 7}),
              Hex(Bytes({0x91, 0x92, 0xd2, 0, 0, 0, TypeParam::Key})));

    auto decoded = GameplayActionBase::DeserializeList(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    const TypeParam* typed = (*decoded)[0]->template As<TypeParam>();
    ASSERT_NE(typed, nullptr);
    EXPECT_FALSE(typed->IsPending) << "IsPending never travels";
    EXPECT_EQ(ToTree(*typed), ToTree(action));
    // Decoding by another route shows a mistake that `SerializeList` and `DeserializeList` would
    // share and so hide from the round trip.
    EXPECT_EQ(ReferenceDecode(bytes), Tree::array({Tree::array({TypeParam::Key, ToTree(action)})}));
}

TEST(GameplayActionBaseTest, GoldenEntries) {
    RefillFood refill;
    refill.Stage = Stage::Pizza;
    refill.GameplayConfigsVersion = "3";
    FinishLevel finish;
    finish.Stage = Stage::Kababi;
    finish.LevelNumber = 12;
    finish.GainedStars = 0;
    ApplyAchievementsAndTasksProgress progress;
    // emplace() makes the lists present but empty, which is written as 0x90. The `ExtraRewards`
    // left unset above is written as nil, 0xc0, with its key kept.
    progress.AchievementsProgress.emplace();
    progress.TasksProgress.emplace();
    struct Case {
        const char* what;
        std::vector<uint8_t> actual, expected;
    };
    // The byte after the action key is the map header: 0x82 announces two fields for RefillFood
    // and 0x88 eight for FinishLevel, unset ones included.
    const std::vector<Case> cases = {
        {"RefillFood for Pizza stamped 3", GameplayActionBase::SerializeList(ListOf(refill)),
         Bytes({0x91, 0x92, 0xd2, 0x00, 0x00, 0x00, 0x04, 0x82, 0xa5, "Stage", 0x03, 0xb6,
                "GameplayConfigsVersion", 0xa1, "3"})},
        {"FinishLevel without extra rewards keeps the key", GameplayActionBase::SerializeList(ListOf(finish)),
         Bytes({0x91,
                0x92,
                0xd2,
                0,
                0,
                0,
                0x07,
                0x88,
                0xa5,
                "Stage",
                0x01,
                0xab,
                "LevelNumber",
                0x0c,
                0xab,
                "GainedStars",
                0x00,
                0xab,
                "GainedMoney",
                0x00,
                0xa9,
                "GainedTip",
                0x00,
                0xa8,
                "GainedXP",
                0x00,
                0xac,
                "ExtraRewards",
                0xc0,
                0xb6,
                "GameplayConfigsVersion",
                0xc0})},
        {"two empty progress lists", GameplayActionBase::SerializeList(ListOf(progress)),
         Bytes({0x91, 0x92, 0xd2, 0, 0, 0, 0x08, 0x83, 0xb4, "AchievementsProgress", 0x90, 0xad,
                "TasksProgress", 0x90, 0xb6, "GameplayConfigsVersion", 0xc0})},
        {"an empty queue", GameplayActionBase::SerializeList({}), Bytes({0x90})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(c.actual), Hex(c.expected)) << c.what;
    }
}

TEST(GameplayActionBaseTest, UnknownOrNilEntriesLeaveNullElements) {
    // Three entries: the unknown key 14 with a map that has to be skipped, a nil, and key 9 with
    // AchievementID 5. Here the key is the single byte 0x09, so reading accepts a shorter form
    // than writing produces.
    auto bytes = Bytes({0x93, 0x92, 0xd2, 0, 0, 0, 0x0e, 0x81, 0xa1, "x", 0x01, 0xc0, 0x92, 0x09, 0x81, 0xad,
                        "AchievementID", 0x05});
    auto list = GameplayActionBase::DeserializeList(bytes);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0], nullptr);
    EXPECT_EQ((*list)[1], nullptr);
    ASSERT_NE((*list)[2], nullptr);
    ASSERT_NE((*list)[2]->As<ClaimAchievement>(), nullptr);
    EXPECT_EQ((*list)[2]->As<ClaimAchievement>()->AchievementID, 5);
    EXPECT_EQ((*list)[2]->As<ClaimTask>(), nullptr);

    // A null element is written as nil.
    EXPECT_EQ(Hex(GameplayActionBase::SerializeList(*list)).substr(0, 5), "93 c0");
}

// A nil list gives no value at all, while 0x90 gives a list with nothing in it; callers can tell
// the two apart.
TEST(GameplayActionBaseTest, NilListIsNone) {
    EXPECT_FALSE(GameplayActionBase::DeserializeList(Bytes({0xc0})).has_value());
    auto empty = GameplayActionBase::DeserializeList(Bytes({0x90}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(GameplayActionBaseTest, OneBadElementFailsTheWholeList) {
    try {
        // The first entry is a well-formed pair and the second has three elements. The good entry
        // is not returned on its own: the call throws.
        GameplayActionBase::DeserializeList(Bytes({0x92, 0x92, 0x09, 0x80, 0x93, 0x09, 0x80, 0x00}));
        FAIL() << "a three-element entry must fail";
    } catch (const MessagePackError& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid Union data was detected. Type:global::Pelmora.Models.GameplayActionBase");
    }
    // 0xc3 is the bool true where an integer belongs, so an error inside a known action's fields
    // is not tolerated as an unknown key is.
    EXPECT_THROW(
        GameplayActionBase::DeserializeList(Bytes({0x91, 0x92, 0x09, 0x81, 0xad, "AchievementID", 0xc3})),
        MessagePackError);
    // An empty map in place of the outer array.
    EXPECT_THROW(GameplayActionBase::DeserializeList(Bytes({0x80})), MessagePackError);
}

// Without a key there is nothing to write as a pair, so the element becomes nil and would be read
// back as null.
TEST(GameplayActionBaseTest, TheBaseItselfHasNoKey) {
    GameplayActionList list;
    list.push_back(std::make_unique<GameplayActionBase>());
    EXPECT_EQ(Hex(GameplayActionBase::SerializeList(list)), "91 c0");
}

} // namespace
