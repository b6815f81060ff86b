/*
 * Runs a ServerConnection against a ScriptedGameServer and checks which replies, events, timeouts
 * and posted callbacks reach the caller, and which of them end the connection. A typical test
 * scripts the server, calls Open, sends a request and then calls Pump until a condition holds.
 * Callbacks run inside Update, which Pump hands on as its step, so a test that does not pump has
 * to call Update by hand. The list of unfinished requests is static and outlives a connection,
 * which is why TearDown drops the connection before the next test counts entries.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Networking/FrameDecoder.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConnection.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using namespace Pelmora::Models;
using testsupport::PumpUntil;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;
using testsupport::UnionEntry;
using Bytes = std::vector<uint8_t>;

Bytes Encode(const Message& m) { return m.Serialize(); }

// The state defaults to Valid, so a test names it only when the reply is meant to be refused.
Bytes Ping(bool hasConnection, RequestValidityState validity = RequestValidityState::Valid) {
    PingResponse r;
    r.HasConnection = hasConnection;
    r.RequestValidityState = validity;
    return Encode(r);
}

class ServerConnectionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }
    void TearDown() override {
        // Goes first because the listeners added in Open capture this fixture, and the connection
        // should be gone before the base class takes its own setup down.
        connection.reset();
        EngineTest::TearDown();
    }
    // Adds both listeners before Connect so that the connect event cannot be missed, then waits
    // until the counter reads exactly 1. The counter has to be 0 on entry, so a test that opens
    // several connections resets it each round.
    void Open(ScriptedGameServer& server) {
        connection = std::make_shared<ServerConnection>(server.Host(), server.Port());
        connection->OnConnected().Add([this] { ++connected; });
        connection->OnDisconnected().Add([this] { ++disconnected; });
        connection->Connect();
        ASSERT_TRUE(Pump([this] { return connected == 1; }));
    }
    // Returns whether the condition came true. The step tolerates a null connection, and its local
    // shared_ptr keeps the object alive until Update returns even if a callback resets the member
    // meanwhile.
    bool Pump(const std::function<bool()>& condition) {
        return PumpUntil(driver, condition, [this] {
            if (connection) {
                auto keep = connection;
                keep->Update();
            }
        });
    }
    std::shared_ptr<ServerConnection> connection;
    // Raised by the listeners from Open; a test that connects without Open leaves both counters at
    // 0.
    int connected = 0;
    int disconnected = 0;
};

TEST_F(ServerConnectionTest, AValidReplyReachesTheCallerWithTheLogs) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Ping(true)).HoldOpen());
    Open(server);
    std::optional<bool> got;
    connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse& r) { got = r.HasConnection; });
    // The record must exist as soon as Send returns, before any pumping. The fatal assertion also
    // guards the index on the following line.
    ASSERT_EQ(ServerConnection::UnFinishedRequests().size(), 1u);
    // 0x80 is an empty MessagePack map: a default PingRequest is recorded under union key 10 with
    // no fields.
    EXPECT_EQ(ServerConnection::UnFinishedRequests()[0]->Request, UnionEntry(10, {0x80}));
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    EXPECT_TRUE(*got);
    EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
    auto texts = LogTexts();
    // Matches a log text made of 19 characters of any content followed by exactly the suffix. The
    // length is compared first, so compare never starts beyond the end of a shorter text.
    auto endsWith = [&](const std::string& suffix) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.size() == 19 + suffix.size() && t.compare(19, std::string::npos, suffix) == 0;
        });
    };
    EXPECT_TRUE(endsWith(" ServerConnection >>> Sending this request:PingRequest"));
    EXPECT_TRUE(endsWith(" ServerConnection >>> Successfully got response of this request: PingRequest"));
    EXPECT_TRUE(texts.front().size() >= 19 && texts.front().find("Connecting to") == 0);
}

TEST_F(ServerConnectionTest, NullAndInvalidRepliesReachTheCallerAsSilence) {
    // The error text is also what the test waits for, since a refused reply gives the caller no
    // signal.
    struct Case {
        const char* name;
        Bytes reply;
        std::string error;
    };
    // 0xc0 is MessagePack nil. The last entry is a map with one pair: 0xb4 announces a string of
    // 20 bytes (0xa0 + 20), the length of "RequestValidityState", and the value is 7. It must be
    // refused just like Invalid, so the check is for Valid and not against Invalid.
    const Case cases[] = {
        {"nil", {0xc0}, "response is NULL"},
        {"unknown key", UnionEntry(37, {0x80}), "response is NULL"},
        {"invalid", Ping(true, RequestValidityState::Invalid), "This request was Invalid: PingRequest"},
        {"any value but valid", UnionEntry(11, {0x81, 0xb4, 'R', 'e', 'q', 'u', 'e', 's', 't', 'V', 'a', 'l', 'i', 'd',
                                                'i', 't', 'y', 'S', 't', 'a', 't', 'e', 0x07}),
         "This request was Invalid: PingRequest"},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same text, so a line left from the previous round would
        // end the wait at once.
        engine::Log::ClearCaptured();
        connected = 0;
        ScriptedGameServer server;
        server.AddScript(ServerScript().Expect(PingRequest::Key).Reply(c.reply).HoldOpen());
        Open(server);
        bool called = false;
        connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse&) { called = true; });
        ASSERT_TRUE(Pump([&] { return engine::Log::Contains(c.error); })) << c.name;
        EXPECT_FALSE(called) << c.name;
        EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty()) << c.name;
        // This counter is not reset between rounds, so it has to stay 0 over all the cases: an
        // unguarded request with a refused reply leaves the connection open.
        EXPECT_EQ(disconnected, 0) << c.name;
        // Drops the connection while the server and the flag captured by the callback still exist;
        // both end with this round.
        connection.reset();
    }
}

TEST_F(ServerConnectionTest, AReplyOfAnotherTypeOrThatDoesNotDecodeClosesTheConnection) {
    struct Case {
        const char* name;
        Bytes reply;
        std::string log;
    };
    // The first reply decodes well but is not the type the request asked for. The second opens
    // with 0x93, an array of three items, where a union entry holds two: the key and the payload.
    const Case cases[] = {
        {"another type", Encode(ReconnectResponse{}),
         "Exception on read. -> Disconnected. EX: InvalidCastException: Unable to cast object of type "
         "'ReconnectResponse' to type 'PingResponse'.\n"},
        {"bad union", {0x93, 0x0b, 0x80, 0xc0},
         "Exception on read. -> Disconnected. EX: Pelmora::Models::MessagePackError: Invalid Union data was "
         "detected. Type:global::Pelmora.Models.Message\n"},
    };
    for (const auto& c : cases) {
        engine::Log::ClearCaptured();
        // The previous round ended with a disconnect, so both counters must return to 0 or the
        // waits below would pass too early.
        connected = disconnected = 0;
        ScriptedGameServer server;
        server.AddScript(ServerScript().Expect(PingRequest::Key).Reply(c.reply).HoldOpen());
        Open(server);
        bool called = false;
        connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse&) { called = true; });
        ASSERT_TRUE(Pump([&] { return disconnected == 1; })) << c.name;
        EXPECT_TRUE(engine::Log::Contains(c.log)) << c.name;
        EXPECT_FALSE(called);
        connection.reset();
    }
}

// Nothing subscribes here. The first event carries a readable payload and is dropped; the second
// is 0x93 alone, an array header without its three items, and closes the connection although
// nobody listens for it.
TEST_F(ServerConnectionTest, AnEventWithAnUndecodablePayloadClosesTheConnectionAndAGoodOneIsDropped) {
    ScriptedGameServer server;
    server.AddScript(ServerScript()
                         .PushEvent(0, Ping(true))
                         .Expect(PingRequest::Key)
                         .Reply(Ping(true))
                         .PushEvent(5, {0x93})
                         .HoldOpen());
    Open(server);
    int replies = 0;
    connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse&) { ++replies; });
    ASSERT_TRUE(Pump([&] { return disconnected == 1; }));
    // The dropped event holds the same bytes as the reply, yet the callback may run only once.
    EXPECT_EQ(replies, 1);
}

TEST_F(ServerConnectionTest, SubscribedEventsArriveOnTheMainThread) {
    ScriptedGameServer server;
    // The server pushes without waiting for a request, so the subscription must be in place before
    // Connect. That is why this test does not use Open, which connects first.
    server.AddScript(ServerScript().PushEvent(4, Ping(true)).HoldOpen());
    connection = std::make_shared<ServerConnection>(server.Host(), server.Port());
    int events = 0;
    connection->Subscribe<PingResponse>([&](const PingResponse& r) { events += r.HasConnection ? 1 : 0; });
    connection->Connect();
    ASSERT_TRUE(Pump([&] { return events == 1; }));
}

// Connect is not called, so the request can only be recorded. The record is tied to the
// connection's lifetime, not to an answer.
TEST_F(ServerConnectionTest, ASendOnAConnectionThatNeverConnectedIsRecordedAndNeverAnswered) {
    connection = std::make_shared<ServerConnection>("127.0.0.1", 1);
    bool called = false;
    connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse&) { called = true; });
    driver.Step(3);
    connection->Update();
    EXPECT_FALSE(called);
    EXPECT_EQ(ServerConnection::UnFinishedRequests().size(), 1u);
    // Replacing the connection drops the records of its requests.
    connection.reset();
    EXPECT_TRUE(ServerConnection::UnFinishedRequests().empty());
}

TEST_F(ServerConnectionTest, AGuardedRequestWithoutReplyInTimeClosesTheConnection) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).HoldOpen());
    Open(server);
    connection->Send<ReconnectRequest, ReconnectResponse>(ReconnectRequest{}, [](const ReconnectResponse&) {}, {},
                                                          {0.5f});
    // Makes sure the request reached the server, so the disconnect that follows comes from the
    // missing reply and not from a failed send.
    ASSERT_TRUE(server.WaitForFrames(1));
    ASSERT_TRUE(Pump([&] { return disconnected == 1; }));
    auto texts = LogTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find(" ServerConnection >>> No reply in time to this request: ReconnectRequest") != std::string::npos;
    }));
    // Closing must also clear the deadline, or it could expire again later.
    EXPECT_EQ(connection->DeadlineCount(), 0u);
}

// Unlike the unguarded ping above, a guarded request ends the connection when its reply is
// invalid. The limit of 30 is far above the 0.5 of the timeout test, so the refusal and not the
// deadline causes the close.
TEST_F(ServerConnectionTest, AGuardedRequestAnsweredInvalidClosesTheConnection) {
    ScriptedGameServer server;
    ReconnectResponse invalid;
    invalid.RequestValidityState = RequestValidityState::Invalid;
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).Reply(Encode(invalid)).HoldOpen());
    Open(server);
    connection->Send<ReconnectRequest, ReconnectResponse>(ReconnectRequest{}, [](const ReconnectResponse&) {}, {},
                                                          {30.0f});
    ASSERT_TRUE(Pump([&] { return disconnected == 1; }));
    EXPECT_TRUE(engine::Log::Contains("This request was Invalid: ReconnectRequest"));
}

// Post needs no open connection. The queue starts as 1, throw, 2; the third callback appends 3
// while the pass is running, and the same Update still reaches it. The exception is logged and
// does not stop the callbacks behind it.
TEST_F(ServerConnectionTest, UpdateRunsWhatCallbacksAppendInTheSamePassAndSurvivesAThrowingCallback) {
    connection = std::make_shared<ServerConnection>("127.0.0.1", 1);
    std::vector<int> order;
    connection->Post([&] { order.push_back(1); });
    connection->Post([&] { throw std::runtime_error("boom"); });
    connection->Post([&] {
        order.push_back(2);
        connection->Post([&] { order.push_back(3); });
    });
    connection->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(connection->WaitingCallbackCount(), 0u);
    EXPECT_TRUE(engine::Log::Contains("ServerProxy callback failed: boom"));
    // A second pass must find nothing left, so no callback runs twice, the throwing one included.
    connection->Update();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ServerConnectionTest, ADisconnectStartedInsideACallbackIsRaisedInTheSamePass) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Ping(true)).HoldOpen());
    Open(server);
    // -1 means the inner callback has not run yet. It then copies the counter: 1 shows that the
    // disconnect event, queued by Disconnect before the Post, was raised first; 0 would mean it
    // came later.
    int disconnectsSeenInPass = -1;
    connection->Send<PingRequest, PingResponse>(PingRequest{}, [&](const PingResponse&) {
        connection->Disconnect();
        connection->Post([&] { disconnectsSeenInPass = disconnected; });
    });
    ASSERT_TRUE(Pump([&] { return disconnectsSeenInPass >= 0; }));
    EXPECT_EQ(disconnectsSeenInPass, 1);
}

TEST_F(ServerConnectionTest, AConnectionEventWithoutListenersIsNotQueued) {
    ScriptedGameServer server;
    // Open would add listeners, so the connection is built by hand and IsConnected is polled in
    // place of the counter.
    connection = std::make_shared<ServerConnection>(server.Host(), server.Port());
    connection->Connect();
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(Pump([&] { return connection->IsConnected(); }));
    EXPECT_EQ(connection->WaitingCallbackCount(), 0u);
}

} // namespace
