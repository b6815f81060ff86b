/*
 * Checks how ServerTimeManager parses comma-separated date texts, shifts them by the server
 * offset, limits sums to the range of its DateTime and converts UTC to local time.
 * ConvertStringToDateTime gives the plain value that the other tests compare with, and
 * SyncTimeWithServer adds TimeDifferenceBetweenServerClient on top. That offset is static and two
 * tests overwrite it, so the test of the starting value needs it to be zero again when it runs.
 */
#include "Networking/ServerTimeManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/EngineTest.h"

using namespace std::chrono;

namespace {

class ServerTimeManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
};

TEST_F(ServerTimeManagerTest, TheOffsetStartsAtZero) {
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2024,1,2,12,0,0"),
              sys_days{2024y / January / 2} + hours{12});
}

TEST_F(ServerTimeManagerTest, ConvertsServerTexts) {
    struct Case {
        const char* text;
        ServerTimeManager::DateTime expected;
    };
    // Leading zeros and a plus sign are accepted, and a seventh field is ignored: the 7 after 15
    // seconds changes nothing. 2000 is a leap year because it divides by 400.
    const std::vector<Case> cases = {
        {"2024,1,2,10,0,0", sys_days{2024y / January / 2} + hours{10}},
        {"2024,01,02,10,00,00", sys_days{2024y / January / 2} + hours{10}},
        {"2024,12,31,23,59,59", sys_days{2024y / December / 31} + hours{23} + minutes{59} + seconds{59}},
        {"2000,2,29,0,0,0", sys_days{2000y / February / 29}},
        {"2024,3,20,8,30,15,7", sys_days{2024y / March / 20} + hours{8} + minutes{30} + seconds{15}},
        {"+2024,3,20,0,0,0", sys_days{2024y / March / 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerTimeManager::ConvertStringToDateTime(c.text), c.expected) << c.text;
    }
}

TEST_F(ServerTimeManagerTest, RejectsTextsThatAreNoDateTime) {
    // Covers too few fields, a non-number, values out of range, a fraction and wrong separators.
    // 1900 divides by 100 but not by 400, so it has no 29 February; years must lie within 1 to
    // 9999.
    for (const char* text :
         {"", "2024", "2024,1,2,10,0", "a,1,2,10,0,0", "2024,0,1,0,0,0", "2024,1,32,0,0,0", "1900,2,29,0,0,0",
          "2024,1,1,-1,0,0", "0,1,1,0,0,0", "10000,1,1,0,0,0", "2024,1,1,0,0,1.5", "2024 1 1 0 0 0"}) {
        EXPECT_THROW(ServerTimeManager::ConvertStringToDateTime(text), std::invalid_argument) << text;
    }
}

TEST_F(ServerTimeManagerTest, SyncAddsTheOffsetExceptToDatesThatStandForNone) {
    // Device clock 10:00:05, server 10:00:00 received 2 s after the request: offset +4 s.
    ServerTimeManager::TimeDifferenceBetweenServerClient = seconds{4};
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2024,1,2,12,0,0"),
              sys_days{2024y / January / 2} + hours{12} + seconds{4});
    EXPECT_EQ(
        ServerTimeManager::SyncTimeWithServer(ServerTimeManager::DateTime{sys_days{2024y / January / 2}}),
        sys_days{2024y / January / 2} + seconds{4});
    // These must come back as parsed, without the 4 seconds. Years 1000 and 3000 are already
    // exempt, while 2024 above is shifted.
    for (const char* text : {"1,1,1,0,0,0", "1000,6,1,0,0,0", "3000,1,1,0,0,0", "9999,12,31,23,59,59"}) {
        EXPECT_EQ(ServerTimeManager::SyncTimeWithServer(text),
                  ServerTimeManager::ConvertStringToDateTime(text))
            << text;
    }
    EXPECT_EQ(ServerTimeManager::SyncTimeWithServer("2999,1,1,0,0,0"),
              ServerTimeManager::ConvertStringToDateTime("2999,1,1,0,0,0"))
        << "beyond the scale the date is held at its last second";
}

TEST_F(ServerTimeManagerTest, FarDatesCompareAsLongPastOrFarAhead) {
    const auto now = engine::Clock::UtcNow();
    EXPECT_LT(ServerTimeManager::ConvertStringToDateTime("1,1,1,0,0,0"), now);
    EXPECT_GT(ServerTimeManager::ConvertStringToDateTime("9999,12,31,23,59,59"), now);
    // 1700 still has its own place on the scale, so even a date held at the lower end stays before
    // it.
    EXPECT_LT(ServerTimeManager::ConvertStringToDateTime("1,1,1,0,0,0"),
              ServerTimeManager::ConvertStringToDateTime("1700,1,1,0,0,0"));
}

TEST_F(ServerTimeManagerTest, AddingNeverOverflows) {
    using TimeSpan = ServerTimeManager::TimeSpan;
    // Both texts lie outside the scale, so they yield its two ends, which the sums below must not
    // pass.
    const auto last = ServerTimeManager::ConvertStringToDateTime("9999,1,1,0,0,0");
    const auto first = ServerTimeManager::ConvertStringToDateTime("1,1,1,0,0,0");
    EXPECT_EQ(ServerTimeManager::AddClamped(last, hours{1}), last);
    EXPECT_EQ(ServerTimeManager::AddClamped(first, -hours{1}), first);
    EXPECT_EQ(ServerTimeManager::AddClamped(last, TimeSpan::max()), last);
    EXPECT_EQ(ServerTimeManager::AddClamped(first, TimeSpan::min()), first);
    const ServerTimeManager::DateTime middle{sys_days{2024y / January / 1}};
    // A plain addition would overflow here, since the middle date already lies after the 1970
    // epoch.
    EXPECT_EQ(ServerTimeManager::AddClamped(middle, TimeSpan::max()), last);
    // One hour above the lower end minus two hours would fall an hour below it, so the result
    // stops at the end.
    EXPECT_EQ(ServerTimeManager::AddClamped(first + hours{1}, -hours{2}), first);
    EXPECT_EQ(ServerTimeManager::AddClamped(middle, -hours{3}), middle - hours{3});
}

TEST_F(ServerTimeManagerTest, UtcTextsMoveToTheLocalZone) {
    engine::Clock::SetTimeZone({"+0330", "+0430", "Tehran", hours{3} + minutes{30}});
    // Set to show that it is not applied: 22:00 plus 3:30 gives 01:30 on the next day, whereas
    // adding the 5 hours as well would give 06:30.
    ServerTimeManager::TimeDifferenceBetweenServerClient = hours{5};
    EXPECT_EQ(ServerTimeManager::ConvertUtcToLocalDateTime("2024,3,19,22,0,0"),
              sys_days{2024y / March / 20} + hours{1} + minutes{30});
}

} // namespace
