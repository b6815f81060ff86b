/*
 * Checks the command line parser through its result alone: on success the options are set, on
 * failure they are empty and the error text says why. The tests cover a full set of options,
 * repeated and compound values, the defaults for an empty list, and a table of bad input. No
 * program is started.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Pelmora::Models::Market;

TEST(CommandLineTest, AcceptsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--seconds", "2.5", "--frames", "30", "--data-dir", "/tmp/d",
                               "--assets", "/tmp/a", "--market", "Myket", "--log", "/tmp/l.txt", "--screenshot",
                               "/tmp/s.png"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& cl = *r.options;
    EXPECT_TRUE(cl.headless);
    EXPECT_DOUBLE_EQ(cl.seconds, 2.5);
    EXPECT_EQ(cl.frames, 30);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.assetsDir, "/tmp/a");
    EXPECT_EQ(cl.market, Market::Myket);
    EXPECT_EQ(cl.logFile, "/tmp/l.txt");
    EXPECT_EQ(cl.screenshot, "/tmp/s.png");
}

TEST(CommandLineTest, TakesTheServerAddresses) {
    auto r = ParseCommandLine({"--address-list", "https://a.example/l", "--address-list", "http://127.0.0.1:8/l",
                               "--server", "127.0.0.1:2024", "--ping-host", "127.0.0.1", "--ping-host", "10.0.0.1"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->addressLists, (std::vector<std::string>{"https://a.example/l", "http://127.0.0.1:8/l"}));
    EXPECT_EQ(r.options->serverHost, "127.0.0.1");
    EXPECT_EQ(r.options->serverPort, 2024);
    EXPECT_EQ(r.options->pingHosts, (std::vector<std::string>{"127.0.0.1", "10.0.0.1"}));
}

TEST(CommandLineTest, DefaultsToAWindowedCafeBazaarBuildThatRunsUntilQuit) {
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    // A negative value stands for no limit, which is why "--seconds -1" is refused as input below.
    EXPECT_LT(r.options->seconds, 0);
    EXPECT_LT(r.options->frames, 0);
    EXPECT_EQ(r.options->market, Market::CafeBazaar);
    EXPECT_TRUE(r.options->addressLists.empty());
    EXPECT_TRUE(r.options->serverHost.empty());
    EXPECT_TRUE(r.options->pingHosts.empty());
}

TEST(CommandLineTest, RejectsUnknownOrMalformedOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string errorContains;
    };
    // An option that needs a value fails at the end of the list, and "--headless" after "--frames"
    // is not accepted as a number. Ports 0 and 70000 lie just outside and well outside 1 to 65535.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "--headless"}, "--frames"},
        {{"--market", "AppStore"}, "unknown market 'AppStore'"},
        {{"--data-dir"}, "--data-dir"},
        {{"--log"}, "--log"},
        {{"--server", "127.0.0.1"}, "--server"},
        {{"--server", "127.0.0.1:0"}, "--server"},
        {{"--server", "127.0.0.1:70000"}, "--server"},
        {{"--server", ":2024"}, "--server"},
        {{"--address-list", "file:///etc/passwd"}, "--address-list"},
        {{"--ping-host"}, "--ping-host"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        // Only a part of the message is compared, so its wording can change as long as it names
        // the option or value at fault.
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << r.error;
    }
}
