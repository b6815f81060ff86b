/*
 * Checks the shortening of texts for the log: the first four characters, then dots and the full
 * length in brackets.
 */
#include "engine/LogMask.h"

#include <gtest/gtest.h>

namespace {

TEST(LogMaskTest, ShowsFourCharactersAndTheLength) {
    // Lengths count characters, not bytes: the four-byte pizza sign counts as one, giving 7. Texts
    // of four characters or fewer appear whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fcm-token-0123456789abcdef", "fcm-...(26)"},
        {"player@example.com", "play...(18)"},
        {"abcd", "abcd...(4)"},
        {"ab", "ab...(2)"},
        {"", "...(0)"},
        {"پیتزافروشی", "پیتز...(10)"}, // two-byte characters are never cut
        {"ab🍕cdef", "ab🍕c...(7)"},
    };
    for (const auto& [secret, expected] : cases) {
        EXPECT_EQ(engine::LogMask(secret), expected) << secret;
    }
}

TEST(LogMaskTest, MissingTextShowsAsNull) {
    EXPECT_EQ(engine::LogMask(std::optional<std::string>{}), "null");
    EXPECT_EQ(engine::LogMask(std::optional<std::string>{"device-id-1"}), "devi...(11)");
}

} // namespace
