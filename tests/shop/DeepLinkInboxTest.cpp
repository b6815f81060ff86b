// The hand-off of a return link from the desktop's URL handler to the running game, and the
// stand-ins' atomic state files.
#include <gtest/gtest.h>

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
    // The space in the program's path is covered by the quotes, while the dollar sign needs a
    // backslash even inside them. The %u stays unquoted, as the desktop replaces it with the link.
    const std::string entry = platform::DeepLinkInbox::DesktopEntry("/opt/pel mora/pelmora", "/home/p/$data", "pelmora");
    EXPECT_NE(entry.find("Exec=\"/opt/pel mora/pelmora\" --data-dir \"/home/p/\\$data\" --open-link %u\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("MimeType=x-scheme-handler/pelmora;\n"), std::string::npos);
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
