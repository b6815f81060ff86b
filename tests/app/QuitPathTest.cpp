// The game quits cleanly whatever its connections are doing: every scene and connection
// is torn down in the quit path, before the program's statics are destroyed. Run in the
// sanitizer stage too, where the program itself is built with the address sanitizer.
#include <gtest/gtest.h>

#include "Models/PingRequest.h"
#include "tests/app/GameProgram.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using testsupport::HttpStub;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;

TEST(QuitPathTest, QuitsWithStatusZeroWhileAProbesPingIsUnanswered) {
    struct Case {
        const char* name;
        ServerScript script; // what the probed address does with the probe's ping
    };
    const Case cases[] = {
        {"silent", ServerScript().Expect(Pelmora::Models::PingRequest::Key).HoldOpen()},
        {"closed", ServerScript().Expect(Pelmora::Models::PingRequest::Key).Close()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGameServer server;
        server.SetDefaultScript(c.script);
        HttpStub http;
        // A long timeout: the probe is still waiting when the game quits.
        http.Set("/list", {200, "{\"IP\":[\"" + server.Address() + "\"],\"Timeout\":60}", {}});
        auto dir = apptest::FreshFolder(std::string("quit-") + c.name);
        auto log = dir / "log.txt";
        auto run =
            apptest::RunGame({"--headless", "--seconds", "8", "--data-dir", (dir / "data").string(), "--log",
                              log.string(), "--address-list", http.Url("/list"), "--ping-host", "127.0.0.1"},
                             dir);
        EXPECT_TRUE(server.WaitForFrames(1, std::chrono::milliseconds(0))) << "the probe sent its ping";
        EXPECT_NE(apptest::ReadFile(log).find("ServerConnection >>> Sending this request:PingRequest"),
                  std::string::npos);
        EXPECT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

} // namespace
