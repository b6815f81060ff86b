/*
 * Runs `TcpPeer` over loopback against a `ScriptedGameServer`, which plays a prepared list of
 * expected requests and bytes to send. What the peer raises on its network threads is gathered in
 * `Events`, and the test thread polls for it with `WaitFor`. In the frames used here a request has
 * a positive id, its reply carries the negated id, and other ids go to the event handler. The
 * tests cover matching, damaged frames, each way a connection ends, and a disconnect racing a
 * connect.
 */
#define ASIO_STANDALONE
#if defined(__GNUC__) && !defined(__clang__)
// Asio's fences are not modelled by ThreadSanitizer; its strands and queues are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Log.h"
#include "Networking/FrameDecoder.h"
#include "Networking/TcpPeer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;
using testsupport::UnionEntry;

// An action key with an empty map; the scripts below recognise the request by its key 10.
const Bytes PingRequest = UnionEntry(10, {0x80});
const Bytes PingResponse = UnionEntry(11, {0x80});

// Polls every millisecond and returns as soon as the condition holds, so the timeout costs time
// only on failure. The condition runs on the calling thread while network threads change the data,
// so it must use atomics or take the lock itself.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Builds the four-byte length prefix, lowest byte first: 10485761 is 0xa00001 and becomes 01 00 a0
// 00. The cast to unsigned lets -1 become ff ff ff ff, which a test needs for a negative length.
Bytes Header(int32_t n) {
    auto v = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// Counts the peer's events; they arrive on network threads.
struct Events {
    std::atomic<int> connected{0}, failed{0}, disconnected{0}, trafficReports{0};
    // -1 means that no report has come yet, as a byte count cannot be negative.
    std::atomic<int64_t> reportedReceived{-1};
    // Guards the two vectors below; the counters are atomic and need no lock.
    std::mutex mutex;
    std::vector<std::pair<int32_t, Bytes>> replies, frames;

    // The handlers keep `this`, so the object must live for as long as the peer can raise events;
    // the tests declare it before the peer.
    void Attach(TcpPeer& peer) {
        peer.OnConnect.Add([this] { ++connected; });
        peer.OnConnectFailed.Add([this] { ++failed; });
        peer.OnDisconnect.Add([this] { ++disconnected; });
        peer.OnTrafficReport.Add([this](int64_t, int64_t received) {
            reportedReceived = received;
            // Counted after the value is stored, so whoever sees the new count also sees the
            // amount that belongs to it.
            ++trafficReports;
        });
        peer.SetEventHandler([this](int32_t id, const uint8_t* p, size_t n) {
            std::lock_guard lock(mutex);
            // Copies the bytes, so a stored frame does not depend on the buffer behind `p`.
            frames.emplace_back(id, Bytes(p, p + n));
        });
    }
    // The tag records which request's handler ran, so a reply given to the wrong request is
    // visible.
    IPeer::ReplyHandler Reply(int32_t tag) {
        return [this, tag](const uint8_t* p, size_t n) {
            std::lock_guard lock(mutex);
            replies.emplace_back(tag, Bytes(p, p + n));
        };
    }
    size_t ReplyCount() {
        std::lock_guard lock(mutex);
        return replies.size();
    }
};

class TcpPeerTest : public testsupport::EngineTest {
protected:
    // The handlers are attached before `Connect`, because the connect event may be raised on
    // another thread right away. The check is an EXPECT since gtest's fatal assertions work only
    // in functions that return void.
    std::shared_ptr<TcpPeer> ConnectedPeer(ScriptedGameServer& server, Events& events) {
        auto peer = TcpPeer::Create();
        events.Attach(*peer);
        peer->Connect(server.Host(), server.Port(), 2000);
        EXPECT_TRUE(WaitFor([&] { return events.connected == 1; }));
        return peer;
    }
    // Waits because a line may be written by a network thread slightly after the event the test
    // has already seen.
    bool Logged(const std::string& text) {
        return WaitFor([&] { return engine::Log::Contains(text); }, 2s);
    }
};

TEST_F(TcpPeerTest, MatchesRepliesToRequestsAndNumbersRequestsFromOne) {
    ScriptedGameServer server;
    // The second request is answered first.
    server.AddScript(ServerScript()
                         .Expect(10)
                         .Expect(10)
                         .Reply(UnionEntry(11, {0x81, 0xa1, 'b', 0x02}))
                         .WriteRaw(FrameDecoder::BuildFrame(-1, UnionEntry(11, {0x81, 0xa1, 'a', 0x01})))
                         .HoldOpen());
    Events events;
    auto peer = ConnectedPeer(server, events);
    EXPECT_TRUE(Logged("Connecting to 127.0.0.1:" + std::to_string(server.Port()) + "..."));
    EXPECT_TRUE(Logged("Connected"));
    EXPECT_NO_THROW(peer->RemoteEndPoint());

    // The server holds both answers until both requests have arrived. The first reply it sends
    // belongs to request 2, the raw frame with id -1 to request 1, so the handlers must run in the
    // order 2, 1.
    peer->Request(PingRequest, events.Reply(1));
    peer->Request(PingRequest, events.Reply(2));
    ASSERT_TRUE(WaitFor([&] { return events.ReplyCount() == 2; }));

    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 1);
    EXPECT_EQ(frames[1].id, 2);
    EXPECT_EQ(frames[0].payload, PingRequest);
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.replies[0], (std::pair<int32_t, Bytes>{2, UnionEntry(11, {0x81, 0xa1, 'b', 0x02})}));
    EXPECT_EQ(events.replies[1], (std::pair<int32_t, Bytes>{1, UnionEntry(11, {0x81, 0xa1, 'a', 0x01})}));
    // An answered request leaves the table of waiting ones, even when it is answered out of order.
    EXPECT_EQ(peer->PendingRequestCount(), 0u);
    // Each request frame takes 15 bytes: four of length, four of id and seven of payload. Two of
    // them make 30.
    EXPECT_EQ(peer->BytesSent(), 30);
    EXPECT_TRUE(server.Failures().empty());
    peer->Disconnect();
}

TEST_F(TcpPeerTest, EventsAndRepliesNobodyWaitsForReachNoRequestAndKeepTheConnection) {
    ScriptedGameServer server;
    // Ids 0 and 7 are events. -99 looks like a reply, but no request 99 exists, so it is passed to
    // the event handler as well.
    server.AddScript(ServerScript()
                         .PushEvent(0, PingResponse)
                         .PushEvent(7, PingResponse)
                         .WriteRaw(FrameDecoder::BuildFrame(-99, PingResponse))
                         .Expect(10)
                         .Reply(PingResponse)
                         .HoldOpen());
    Events events;
    auto peer = ConnectedPeer(server, events);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(events.mutex);
        return events.frames.size() == 3;
    }));
    // A normal exchange after the stray frames proves that the connection is still usable.
    peer->Request(PingRequest, events.Reply(1));
    ASSERT_TRUE(WaitFor([&] { return events.ReplyCount() == 1; }));
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.frames[0].first, 0);
    EXPECT_EQ(events.frames[1].first, 7);
    EXPECT_EQ(events.frames[2].first, -99);
    EXPECT_EQ(events.disconnected, 0);
    peer->Disconnect();
}

// The lengths lie just outside the limits: below zero, one byte above the maximum of 10485760, and
// 1 and 3, which cannot hold the four-byte request id.
TEST_F(TcpPeerTest, MalformedFramesCloseTheConnectionOnceWithTheirTexts) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string log;
    };
    const std::string prefix = "Exception on read. -> Disconnected. EX: ProtocolViolationException: ";
    const Case cases[] = {
        {"negative length", Header(-1), prefix + "Message length is less than zero\n"},
        {"oversize length", Header(10485761),
         prefix + "Message length 10485761 is larger than maximum message size 10485760\n"},
        {"length 1", {1, 0, 0, 0, 0xff}, prefix + "Message of 1 bytes is too short to hold its request id\n"},
        {"length 3", {3, 0, 0, 0, 0xff, 0xff, 0xff},
         prefix + "Message of 3 bytes is too short to hold its request id\n"},
    };
    for (const auto& c : cases) {
        // The cases share the captured log, so an "On Disconnected" left from the previous case
        // would satisfy this one's check.
        engine::Log::ClearCaptured();
        ScriptedGameServer server;
        // The server keeps its side open, so the close seen below must come from the peer.
        server.AddScript(ServerScript().WriteRaw(c.bytes).HoldOpen());
        Events events;
        auto peer = ConnectedPeer(server, events);
        ASSERT_TRUE(WaitFor([&] { return events.disconnected == 1; })) << c.name;
        EXPECT_TRUE(Logged(c.log)) << c.name;
        EXPECT_TRUE(Logged("On Disconnected")) << c.name;
        // Checked without waiting: the traffic report has to be raised before the disconnect event
        // that ended the wait above.
        EXPECT_EQ(events.trafficReports, 1) << c.name;
        EXPECT_TRUE(server.WaitForClientClose(1)) << c.name;
        // The peer has already closed by itself, so the explicit call must not raise the event
        // again.
        peer->Disconnect();
        EXPECT_EQ(events.disconnected, 1) << c.name;
    }
}

TEST_F(TcpPeerTest, ZeroLengthFramesAreSkippedAndSplitFramesReassembled) {
    Bytes reply = FrameDecoder::BuildFrame(-1, PingResponse);
    Bytes stream = Header(0);
    stream.insert(stream.end(), reply.begin(), reply.end());
    // The stream is 19 bytes: an empty frame's four-byte header and a 15-byte reply. Written one
    // byte at a time, the length, id and payload can each arrive in pieces.
    std::vector<size_t> singleBytes(stream.size(), 1);
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(10).WriteRaw(stream, singleBytes).HoldOpen());
    Events events;
    auto peer = ConnectedPeer(server, events);
    peer->Request(PingRequest, events.Reply(1));
    ASSERT_TRUE(WaitFor([&] { return events.ReplyCount() == 1; }));
    // A length of zero carries no id either, yet it is skipped and not treated as too short like
    // lengths 1 and 3.
    EXPECT_EQ(events.disconnected, 0);
    // The skipped header counts as received traffic too, hence the full 19 bytes.
    EXPECT_TRUE(WaitFor([&] { return peer->BytesReceived() == static_cast<int64_t>(stream.size()); }));
    peer->Disconnect();
}

TEST_F(TcpPeerTest, AReadOfNothingReportsTrafficThenDisconnectsOnce) {
    ScriptedGameServer server;
    // One complete event frame, then an orderly close, which the peer sees as a read of zero
    // bytes.
    server.AddScript(ServerScript().PushEvent(3, {0xc0}).Close());
    Events events;
    auto peer = ConnectedPeer(server, events);
    ASSERT_TRUE(WaitFor([&] { return events.disconnected == 1; }));
    EXPECT_TRUE(Logged("No data to read. -> Disconnected"));
    EXPECT_EQ(events.trafficReports, 1);
    // Four bytes of length, four of id and the one-byte payload 0xc0.
    EXPECT_EQ(events.reportedReceived, 9);
    // Checks order as well as presence: the reason is logged before the notice.
    auto lines = LogLinesAmong({"No data to read. -> Disconnected", "On Disconnected"});
    EXPECT_EQ(lines, (std::vector<std::string>{"No data to read. -> Disconnected", "On Disconnected"}));
    peer->Disconnect();
    EXPECT_EQ(events.disconnected, 1);
}

TEST_F(TcpPeerTest, RequestsWhileNotConnectedAreDroppedAndUseUpTheirIds) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(10).Reply(PingResponse).HoldOpen());
    Events events;
    auto peer = TcpPeer::Create();
    events.Attach(*peer);
    // Dropped at once: it is neither queued for the later connection nor left waiting, but it has
    // used up id 1. That is why the first frame the server gets carries id 2.
    peer->Request(PingRequest, events.Reply(1));
    EXPECT_EQ(peer->PendingRequestCount(), 0u);
    EXPECT_THROW(peer->RemoteEndPoint(), std::logic_error);
    peer->Connect(server.Host(), server.Port(), 2000);
    ASSERT_TRUE(WaitFor([&] { return events.connected == 1; }));
    peer->Request(PingRequest, events.Reply(2));
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(server.Frames()[0].id, 2);
    ASSERT_TRUE(WaitFor([&] { return events.ReplyCount() == 1; }));
    peer->Disconnect();
    // After a disconnect the same rule applies, and the handler with tag 3 does not run.
    peer->Request(PingRequest, events.Reply(3));
    EXPECT_EQ(peer->PendingRequestCount(), 0u);
    EXPECT_EQ(events.ReplyCount(), 1u);
}

// Reply handlers run as part of reading, so an exception from one is handled like a read error: it
// is logged with its type and text, and the connection ends.
TEST_F(TcpPeerTest, AThrowingReplyHandlerClosesTheConnection) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(10).Reply(PingResponse).HoldOpen());
    Events events;
    auto peer = ConnectedPeer(server, events);
    peer->Request(PingRequest, [](const uint8_t*, size_t) { throw std::runtime_error("wrong reply type"); });
    ASSERT_TRUE(WaitFor([&] { return events.disconnected == 1; }));
    EXPECT_TRUE(Logged("Exception on read. -> Disconnected. EX: std::runtime_error: wrong reply type\n"));
}

TEST_F(TcpPeerTest, ARefusedConnectFailsOnce) {
    uint16_t port;
    {
        // Opened only to learn a port number. At the end of the block the listener is gone, so a
        // connect to that port is refused.
        ScriptedGameServer closed;
        port = closed.Port();
    }
    Events events;
    auto peer = TcpPeer::Create();
    events.Attach(*peer);
    peer->Connect("127.0.0.1", port, 2000);
    // A failed connect raises its own event and not the disconnect, which comes only with the call
    // below.
    ASSERT_TRUE(WaitFor([&] { return events.failed == 1; }));
    EXPECT_TRUE(Logged("Connection failed : Connection refused"));
    EXPECT_EQ(events.connected, 0);
    // A peer whose connect failed still reports its disconnect once.
    peer->Disconnect();
    EXPECT_EQ(events.disconnected, 1);
    peer->Disconnect();
    EXPECT_EQ(events.disconnected, 1);
}

TEST_F(TcpPeerTest, AConnectThatDoesNotCompleteInTimeFails) {
    // A listener whose backlog is full drops new connection attempts unanswered.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context);
    // Port 0 lets the system choose a free port, which is read back after listening starts.
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    // The smallest backlog, so that a few connections nobody accepts are enough to fill it.
    acceptor.listen(0);
    uint16_t port = acceptor.local_endpoint().port();
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because once the queue is full a blocking connect would hang the test
        // here. The results are ignored; the attempts only have to occupy the queue.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Gives the attempts time to reach the queue before the peer tries.
    std::this_thread::sleep_for(20ms);

    Events events;
    auto peer = TcpPeer::Create();
    events.Attach(*peer);
    peer->Connect("127.0.0.1", port, 100);
    // Waits for either outcome, since some systems complete the connect despite the full backlog;
    // the test is then skipped, as it has no timeout to observe.
    ASSERT_TRUE(WaitFor([&] { return events.failed + events.connected >= 1; }));
    if (events.connected == 1) {
        GTEST_SKIP() << "this system completes connections beyond the backlog";
    }
    EXPECT_TRUE(Logged("Connection Timout"));
    // Leaves time for a late result of the abandoned attempt, which must not raise a second
    // failure.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(events.failed, 1);
    for (int fd : fillers) {
        ::close(fd);
    }
}

// On loopback the connect can complete before, during or after the owner's `Disconnect`.
// In every order the owner sees one outcome: once `Disconnect` has returned no connect
// (nor connect failure) is raised, a connect raised first comes before the disconnect,
// and the disconnect is raised once, before `Disconnect` returns. The rounds spread the
// disconnect over the time a loopback connect takes, so each order occurs.
TEST_F(TcpPeerTest, ADisconnectRacingTheConnectIsReportedAfterAnyConnectAndNothingFollowsIt) {
    ScriptedGameServer server;
    struct Round {
        std::shared_ptr<TcpPeer> peer;
        std::mutex mutex;
        std::vector<std::string> events;
        // Called from network threads as well as from the test thread, hence the lock.
        void Record(const char* what) {
            std::lock_guard lock(mutex);
            events.emplace_back(what);
        }
    };
    constexpr int Rounds = 120;
    // The handlers keep a reference to their round. Each round is allocated on its own, so it
    // stays at the same address while the vector grows, and it lives until the checks are done.
    std::vector<std::unique_ptr<Round>> rounds;
    int connectedFirst = 0;
    for (int i = 0; i < Rounds; ++i) {
        auto& round = *rounds.emplace_back(std::make_unique<Round>());
        round.peer = TcpPeer::Create();
        round.peer->OnConnect.Add([&round] { round.Record("connect"); });
        round.peer->OnConnectFailed.Add([&round] { round.Record("failed"); });
        round.peer->OnDisconnect.Add([&round] { round.Record("disconnect"); });
        round.peer->Connect(server.Host(), server.Port(), 2000);
        // Delays run from 0 to 575 microseconds in steps of 25, and the 120 rounds use each of the
        // 24 delays five times.
        std::this_thread::sleep_for(std::chrono::microseconds((i % 24) * 25));
        round.peer->Disconnect();
        // Marks the moment `Disconnect` returned. An event raised later lands behind this entry
        // and makes the comparison below fail.
        round.Record("returned");
    }
    // Anything the network threads still had under way has been raised by now.
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < Rounds; ++i) {
        std::lock_guard lock(rounds[i]->mutex);
        const auto& events = rounds[i]->events;
        SCOPED_TRACE("round " + std::to_string(i));
        // The first entry tells which order this round took; the rest is then fully determined.
        // "failed" is in neither expected list, so a reported connect failure fails the round
        // wherever it appears.
        const bool connected = !events.empty() && events.front() == "connect";
        connectedFirst += connected ? 1 : 0;
        const std::vector<std::string> expected =
            connected ? std::vector<std::string>{"connect", "disconnect", "returned"}
                      : std::vector<std::string>{"disconnect", "returned"};
        EXPECT_EQ(events, expected);
    }
    // Both orders should occur; print how often the connect won (it depends on the machine).
    std::cout << "connect raised before the disconnect in " << connectedFirst << " of " << Rounds << " rounds\n";
}

} // namespace
