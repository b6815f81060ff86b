// The hand-off of a return link from the desktop's URL handler to the running game, and the
// stand-ins' atomic state files.
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

#include "platform/DeepLinkInbox.h"
#include "platform/StateFile.h"
#include "tests/support/EngineTest.h"

namespace {

class DeepLinkInboxTest : public testsupport::EngineTest {};

TEST_F(DeepLinkInboxTest, ALinkLeftByTheHandlerIsTakenOnceAndItsFileRemoved) {
    EXPECT_FALSE(platform::DeepLinkInbox::Poll());
    // The link is sent with a line break at its end, which Take no longer returns.
    ASSERT_TRUE(platform::DeepLinkInbox::SendToRunningGame(dataDir.string(), "pelmora://zarinpal?Authority=A1&Status=OK\n"));
    EXPECT_TRUE(platform::DeepLinkInbox::Poll());
    // Poll has already moved the link into memory, so the file is gone before Take is called.
    EXPECT_FALSE(std::filesystem::exists(dataDir / platform::DeepLinkInbox::InboxFileName));
    EXPECT_EQ(platform::DeepLinkInbox::Take(), "pelmora://zarinpal?Authority=A1&Status=OK");
    EXPECT_FALSE(platform::DeepLinkInbox::Take().has_value());
    // An overlong link is refused at both ends.
    const std::string huge = "pelmora://zarinpal?" + std::string(platform::DeepLinkInbox::MaxLinkLength, 'a');
    // The prefix puts the link 19 characters over the limit.
    EXPECT_FALSE(platform::DeepLinkInbox::SendToRunningGame(dataDir.string(), huge));
    // Deliver does not pass through the file, so it has to apply the limit itself.
    platform::DeepLinkInbox::Deliver(huge);
    EXPECT_FALSE(platform::DeepLinkInbox::HasLink());
}

TEST_F(DeepLinkInboxTest, TheDesktopEntryHandsTheSchemesLinksToTheProgramWithItsDataDirectory) {
    const std::string entry = platform::DeepLinkInbox::DesktopEntry("/opt/pel mora/pelmora", "/home/p/$data", "pelmora").value();
    // In the file, the backslash that quotes '$' is itself escaped (the value's string escapes
    // come before the quoting).
    EXPECT_NE(entry.find("Exec=\"/opt/pel mora/pelmora\" --data-dir \"/home/p/\\\\$data\" --open-link %u\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("MimeType=x-scheme-handler/pelmora;\n"), std::string::npos);
}

// Each character the format gives a meaning is escaped as it says; a control character,
// which would end the key's line (a second Exec= line), is refused.
TEST_F(DeepLinkInboxTest, TheDesktopEntryEscapesWhatTheFormatReservesAndRefusesControlCharacters) {
    struct Case {
        std::string dataDir;
        std::optional<std::string> written; // the argument as the Exec line holds it
    };
    const Case cases[] = {
        {"/home/p/100%", "\"/home/p/100%%\""},
        {"/home/p/%u", "\"/home/p/%%u\""},
        {"/home/p/a\\b", "\"/home/p/a\\\\\\\\b\""},
        {"/home/p/\"q\"", "\"/home/p/\\\\\"q\\\\\"\""},
        {"/home/p/`cmd`", "\"/home/p/\\\\`cmd\\\\`\""},
        {"/home/p/x\nExec=/bin/sh", std::nullopt},
        {"/home/p/x\ty", std::nullopt},
        {"/home/p/x\ry", std::nullopt},
        {std::string("/home/p/x\x7fy"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataDir);
        const auto entry = platform::DeepLinkInbox::DesktopEntry("/opt/pelmora", c.dataDir, "pelmora");
        ASSERT_EQ(entry.has_value(), c.written.has_value());
        if (!entry) {
            continue;
        }
        EXPECT_NE(entry->find("Exec=\"/opt/pelmora\" --data-dir " + *c.written + " --open-link %u\n"), std::string::npos)
            << *entry;
        size_t lines = 0;
        for (size_t at = entry->find("Exec="); at != std::string::npos; at = entry->find("Exec=", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u);
    }
    EXPECT_FALSE(platform::DeepLinkInbox::DesktopEntry("/opt/pel\nmora", "", "pelmora").has_value());
}

TEST_F(DeepLinkInboxTest, AStateFileIsReplacedWholeAndLeavesNoTemporaryBehind) {
    const std::string path = platform::StateFile::InDataDirectory("store.json");
    // A missing file gives no value, which differs from an empty text.
    EXPECT_FALSE(platform::StateFile::Read(path).has_value());
    ASSERT_TRUE(platform::StateFile::Write(path, "{\"a\":1}"));
    ASSERT_TRUE(platform::StateFile::Write(path, "{\"b\":2}"));
    // The second text replaces the first instead of being added to it.
    EXPECT_EQ(platform::StateFile::Read(path), "{\"b\":2}");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

} // namespace
