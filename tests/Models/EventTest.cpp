/*
 * Checks how an event's end text becomes a time point: six comma-separated numbers, shifted by the
 * difference between server and client time. The result is kept in the object after the first
 * success, so the tests also cover what happens when the offset changes, when parsing fails and
 * when the record is encoded. The offset is a static member shared by the tests.
 */
#include "Models/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Models/FoodFestival.h"
#include "Networking/ServerTimeManager.h"
#include "tests/Models/Bytes.h"
#include "tests/Models/RecordSamples.h"
#include "tests/support/EngineTest.h"

using namespace Pelmora::Models;
using namespace std::chrono;

namespace {

class EventTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    static Event WithEnd(const char* text) {
        Event event;
        event.EndDateTimeString = text;
        return event;
    }
};

// 23:00 on 9 March plus two hours crosses midnight and gives 01:00 on 10 March.
TEST_F(EventTest, EndIsTheTextPlusTheServerOffset) {
    ServerTimeManager::TimeDifferenceBetweenServerClient = hours{2};
    EXPECT_EQ(WithEnd("2024,3,9,23,0,0").EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), sys_days{2024y / March / 10} + hours{1});
}

// No offset is set here, so the expected 23:00 holds only when the shared offset is zero as the
// test starts.
TEST_F(EventTest, LeadingZerosAndExtraPartsDoNotMatter) {
    const auto expected = sys_days{2024y / March / 9} + hours{23};
    for (const char* text :
         {"2024,3,9,23,0,0", "2024,03,09,23,00,00", "2024,3,9,23,0,0,99", "2024, 3, 9, 23, 0, 0"}) {
        EXPECT_EQ(WithEnd(text).EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), expected) << text;
    }
}

TEST_F(EventTest, EndIsComputedOncePerObject) {
    Event event = WithEnd("2024,3,9,23,0,0");
    const auto first = event.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient);
    // The new offset must not move an end that is already computed.
    ServerTimeManager::TimeDifferenceBetweenServerClient = minutes{30};
    EXPECT_EQ(event.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), first);

    // A record read again from the wire computes it anew.
    FoodFestival festival;
    festival.EndDateTimeString = "2024,3,9,23,0,0";
    auto decoded = recordsamples::Decode<FoodFestival>(recordsamples::Encode(festival));
    // `first` was computed with a zero offset, so the fresh object, which sees the 30 minutes,
    // ends that much later.
    EXPECT_EQ(decoded.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), first + minutes{30});
}

TEST_F(EventTest, MalformedTextsFailAndCacheNothing) {
    // Covers too few parts, empty and non-numeric parts, dates that do not exist, each time field
    // one past its range, trailing letters and a year too large to read.
    for (const char* text : {"", "2024,3,9,23,0", "2024,x,9,23,0,0", "2024,2,30,0,0,0", "2023,2,29,0,0,0",
                             "2024,13,1,0,0,0", "2024,1,1,24,0,0", "2024,1,1,0,60,0", "2024,1,1,0,0,60",
                             "2024,1,1,0,0,0x", "2024,,1,0,0,0", "99999999999,1,1,0,0,0"}) {
        Event event = WithEnd(text);
        EXPECT_THROW(event.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), std::invalid_argument) << text;
        // The same object gets a good text after the failure, so a remembered failure would show.
        // 29 February is valid because 2024 is a leap year.
        event.EndDateTimeString = "2024,2,29,0,0,0";
        EXPECT_EQ(event.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), sys_days{2024y / February / 29}) << "after " << text;
    }
    Event none;
    EXPECT_THROW(none.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), std::invalid_argument);
}

TEST_F(EventTest, EndTimeIsNeverOnTheWire) {
    FoodFestival festival;
    festival.ID = 3;
    festival.EndDateTimeString = "2024,3,9,23,0,0";
    const auto before = recordsamples::Encode(festival);
    // Called only for its effect: it fills the cached end, which must leave the encoded bytes
    // unchanged.
    festival.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient);
    EXPECT_EQ(recordsamples::Hex(recordsamples::Encode(festival)), recordsamples::Hex(before));
}

} // namespace
