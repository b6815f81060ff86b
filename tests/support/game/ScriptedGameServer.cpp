/*
 * Runs a TCP game server on loopback whose behaviour towards each client is a list of steps. The
 * ServerScript methods append steps, and each accepted connection gets its own copy of a script
 * and walks through it. Incoming bytes pass through the frame decoder into a queue that the steps
 * consume, while replies leave through a write queue. Network work and reply builders run on one
 * server thread; the test thread reads results under a mutex or posts work to that thread. Scripts
 * have to be added before the client connects, since one is chosen at accept time.
 */
#define ASIO_STANDALONE
#if defined(__GNUC__) && !defined(__clang__)
// Asio's fences are not modelled by ThreadSanitizer; its strands and queues are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include "tests/support/game/ScriptedGameServer.h"

#include <deque>
#include <optional>
#include <thread>

#include <asio.hpp>

#include "Networking/FrameDecoder.h"

namespace testsupport {

// One struct serves all kinds of step, and each kind reads just the fields it needs. A key of -1
// in an Expect step accepts any frame.
struct ServerScript::Step {
    enum class Kind { Expect, Reply, WriteRaw, PushEvent, Delay, Close, HoldOpen, RespondToAll } kind;
    int32_t key = -1;
    int32_t id = 0;
    std::vector<uint8_t> bytes;
    std::vector<size_t> splits;
    ReplyBuilder builder;
    std::chrono::milliseconds delay{0};
};

namespace {
using Step = ServerScript::Step;

// Collects the bytes in an unsigned value, so a set top bit is not shifted into a sign: {0x01,
// 0x2c} gives 300. Meant for at most four bytes, as more would push the first ones out.
int32_t ReadBigEndian(const uint8_t* p, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        v = (v << 8) | p[i];
    }
    return static_cast<int32_t>(v);
}
} // namespace

// Reads the key of a MessagePack two-element array, accepting the one-byte, uint8, uint16 and
// int32 encodings. For example, 92 cd 01 2c gives 300. The size is checked before each read, and a
// payload that is too short or shaped differently gives -1.
int32_t ReceivedFrame::Key() const {
    if (payload.size() < 2 || payload[0] != 0x92) {
        return -1;
    }
    uint8_t b = payload[1];
    if (b <= 0x7f) {
        return b;
    }
    if (b == 0xd2 && payload.size() >= 6) {
        return ReadBigEndian(payload.data() + 2, 4);
    }
    if (b == 0xcc && payload.size() >= 3) {
        return payload[2];
    }
    if (b == 0xcd && payload.size() >= 4) {
        return ReadBigEndian(payload.data() + 2, 2);
    }
    return -1;
}

// Writes the key in the five-byte int32 form even when it is small: key 5 becomes 92 d2 00 00 00
// 05, which Key() reads back as 5. The body is appended unchanged, so it must already be one
// encoded value.
std::vector<uint8_t> UnionEntry(int32_t key, const std::vector<uint8_t>& body) {
    auto k = static_cast<uint32_t>(key);
    std::vector<uint8_t> out{0x92, 0xd2, static_cast<uint8_t>(k >> 24), static_cast<uint8_t>(k >> 16),
                             static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ServerScript& ServerScript::Expect(int32_t key) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::Expect;
    s->key = key;
    _steps.push_back(s);
    return *this;
}
// The payload is fixed, but the frame id still comes from the request, so this step belongs after
// an Expect.
ServerScript& ServerScript::Reply(std::vector<uint8_t> payload) {
    return ReplyWith([payload = std::move(payload)](const ReceivedFrame&) { return payload; });
}
ServerScript& ServerScript::ReplyWith(ReplyBuilder builder) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::Reply;
    s->builder = std::move(builder);
    _steps.push_back(s);
    return *this;
}
// Sends bytes without adding a frame, so a test can send broken or joined frames. The splits are
// the lengths of successive pieces, not offsets.
ServerScript& ServerScript::WriteRaw(std::vector<uint8_t> bytes, std::vector<size_t> splits) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::WriteRaw;
    s->bytes = std::move(bytes);
    s->splits = std::move(splits);
    _steps.push_back(s);
    return *this;
}
// The id is sent as given, whereas a reply carries the negated id of its request.
ServerScript& ServerScript::PushEvent(int32_t id, std::vector<uint8_t> payload) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::PushEvent;
    s->id = id;
    s->bytes = std::move(payload);
    _steps.push_back(s);
    return *this;
}
ServerScript& ServerScript::Delay(std::chrono::milliseconds delay) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::Delay;
    s->delay = delay;
    _steps.push_back(s);
    return *this;
}
ServerScript& ServerScript::Close() {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::Close;
    _steps.push_back(s);
    return *this;
}
ServerScript& ServerScript::HoldOpen() {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::HoldOpen;
    _steps.push_back(s);
    return *this;
}

ServerScript& ServerScript::RespondToAll(ReplyBuilder builder) {
    auto s = std::make_shared<Step>();
    s->kind = Step::Kind::RespondToAll;
    s->builder = std::move(builder);
    _steps.push_back(s);
    return *this;
}

// The mutex guards the scripts, frames, failures and the two counters, which the test thread also
// uses. The live list has no lock: once the thread runs, it is touched only there, so other
// threads must post to the context to look at it.
struct ScriptedGameServer::Impl {
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor{context};
    // Keeps run() from returning while no operation is pending, for instance after listening has
    // stopped.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<ServerScript> scripts;
    ServerScript defaultScript;
    std::vector<ReceivedFrame> frames;
    std::vector<std::string> failures;
    int connections = 0;
    int closedByClient = 0;
    std::vector<std::shared_ptr<Connection>> live;

    void Accept(ScriptedGameServer* owner);
};

// Pending handlers hold a shared pointer to the connection, so it outlives its outstanding reads,
// writes and timers. Entries also stay in the live list after closing, until the server is
// destroyed.
struct ScriptedGameServer::Connection : std::enable_shared_from_this<ScriptedGameServer::Connection> {
    Connection(Impl& impl, asio::ip::tcp::socket socket, int index, ServerScript script)
        : impl(impl), socket(std::move(socket)), timer(impl.context), index(index), script(std::move(script)),
          decoder([this](int32_t id, const uint8_t* payload, size_t size) {
              // Each decoded frame is kept twice: in the shared list for the test to inspect, and
              // in the pending queue for the script to consume.
              ReceivedFrame f{this->index, id, std::vector<uint8_t>(payload, payload + size)};
              {
                  std::lock_guard lock(this->impl.mutex);
                  this->impl.frames.push_back(f);
              }
              this->impl.changed.notify_all();
              pending.push_back(std::move(f));
          }) {}

    Impl& impl;
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    int index;
    ServerScript script;
    size_t step = 0;
    bool waiting = false;  // a delay is running
    bool closed = false;
    std::deque<ReceivedFrame> pending;
    // Set by Expect and kept until the next one, so several Reply steps in a row answer the same
    // request.
    ReceivedFrame lastRequest;
    FrameDecoder decoder;
    std::array<uint8_t, 4096> buffer{};
    // Each entry is the bytes to send and the pause before sending them. The front entry is the
    // one being written.
    std::deque<std::pair<std::vector<uint8_t>, std::chrono::milliseconds>> writes;
    bool writing = false;

    // Needs the connection to be owned by a shared pointer already, because Read calls
    // shared_from_this. Advance runs at once since a script may start by sending, before the
    // client has said anything.
    void Start() {
        std::error_code ignored;
        // Turns off the merging of small writes, which would otherwise work against the pieces of
        // WriteRaw.
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        Read();
        Advance();
    }

    void Read() {
        socket.async_read_some(asio::buffer(buffer), [self = shared_from_this()](std::error_code ec, size_t n) {
            // After the server's own close, the aborted read ends here and is not counted as a
            // close by the client.
            if (self->closed) {
                return;
            }
            if (ec) {
                self->closed = true;
                {
                    std::lock_guard lock(self->impl.mutex);
                    ++self->impl.closedByClient;
                }
                self->impl.changed.notify_all();
                return;
            }
            try {
                self->decoder.HandleData(self->buffer.data(), n);
            } catch (const std::exception& e) {
                self->Fail(std::string("bad frame from the client: ") + e.what());
                self->CloseNow();
                return;
            }
            self->Advance();
            // If Advance has just closed the socket, this read fails and its handler stops at the
            // closed check.
            self->Read();
        });
    }

    void Fail(const std::string& text) {
        std::lock_guard lock(impl.mutex);
        impl.failures.push_back("connection " + std::to_string(index) + ": " + text);
    }

    void QueueWrite(std::vector<uint8_t> bytes, std::chrono::milliseconds pauseBefore = {}) {
        writes.emplace_back(std::move(bytes), pauseBefore);
        // Only one write may be in progress on the socket, since overlapping ones could mix their
        // bytes. While one runs, new entries just wait for its completion handler to take them.
        if (!writing) {
            WriteNext();
        }
    }

    void WriteNext() {
        if (writes.empty() || closed) {
            writing = false;
            // A Close step waits for the queue to drain, and this call is what resumes it.
            Advance();
            return;
        }
        writing = true;
        auto pause = writes.front().second;
        auto write = [self = shared_from_this()] {
            // The buffer points into the front entry without copying it, so that entry is removed
            // only on completion. Appending to a deque leaves references to its elements valid
            // meanwhile.
            asio::async_write(self->socket, asio::buffer(self->writes.front().first),
                              [self](std::error_code ec, size_t) {
                                  self->writes.pop_front();
                                  if (ec) {
                                      self->writing = false;
                                      return;
                                  }
                                  self->WriteNext();
                              });
        };
        if (pause.count() > 0) {
            timer.expires_after(pause);
            timer.async_wait([write](std::error_code) { write(); });
        } else {
            write();
        }
    }

    void CloseNow() {
        if (closed) {
            return;
        }
        // Set before the socket is closed, so handlers that end because of it see a connection
        // closed from this side.
        closed = true;
        std::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Runs steps until one has to wait (for a frame, a delay or a write to finish).
    void Advance() {
        // Called again after each read, delay and drained queue. A case that returns without
        // raising the step index is retried on the next call.
        while (!closed && !waiting && step < script.Steps().size()) {
            const Step& s = *script.Steps()[step];
            switch (s.kind) {
            case Step::Kind::Expect:
                if (pending.empty()) {
                    return;
                }
                lastRequest = pending.front();
                pending.pop_front();
                // A wrong key is recorded as a failure, but the frame is still consumed and the
                // script goes on.
                if (s.key >= 0 && lastRequest.Key() != s.key) {
                    Fail("expected key " + std::to_string(s.key) + ", got " + std::to_string(lastRequest.Key()));
                }
                break;
            case Step::Kind::Reply:
                // The negated id ties the reply to its request: request 12 is answered by frame
                // -12.
                QueueWrite(FrameDecoder::BuildFrame(-lastRequest.id, s.builder(lastRequest)));
                break;
            case Step::Kind::PushEvent:
                QueueWrite(FrameDecoder::BuildFrame(s.id, s.bytes));
                break;
            case Step::Kind::WriteRaw: {
                size_t offset = 0;
                bool first = true;
                // With 10 bytes and splits {3, 4}, the pieces are 3, 4 and the remaining 3 bytes,
                // the later two each after a 2 ms pause. The pause makes it likely that the client
                // receives them in separate reads, though TCP does not promise that.
                for (size_t cut : s.splits) {
                    // Limits a piece to what is left: splits {8, 8} over 10 bytes give 8 and 2.
                    cut = std::min(cut, s.bytes.size() - offset);
                    QueueWrite({s.bytes.begin() + offset, s.bytes.begin() + offset + cut},
                               first ? std::chrono::milliseconds(0) : std::chrono::milliseconds(2));
                    offset += cut;
                    first = false;
                }
                if (offset < s.bytes.size()) {
                    QueueWrite({s.bytes.begin() + offset, s.bytes.end()},
                               first ? std::chrono::milliseconds(0) : std::chrono::milliseconds(2));
                }
                break;
            }
            case Step::Kind::Delay:
                waiting = true;
                // Raised here because the return skips the increment at the end of the loop, and
                // the delay would otherwise start again. Frames arriving meanwhile are still
                // decoded and queued.
                ++step;
                timer.expires_after(s.delay);
                timer.async_wait([self = shared_from_this()](std::error_code) {
                    self->waiting = false;
                    self->Advance();
                });
                return;
            case Step::Kind::Close:
                if (writing) {
                    return;  // after what is being written
                }
                CloseNow();
                break;
            case Step::Kind::HoldOpen:
                // Moves past the last step, which ends the script while the socket stays open.
                // Reading continues, so later frames are still recorded.
                step = script.Steps().size();
                return;
            case Step::Kind::RespondToAll:
                // Answers the queued frames and stays on this step for the rest of the connection,
                // so steps placed after it are not reached. An empty payload from the builder
                // means no reply to that frame.
                while (!pending.empty()) {
                    ReceivedFrame frame = std::move(pending.front());
                    pending.pop_front();
                    std::vector<uint8_t> payload = s.builder(frame);
                    if (!payload.empty()) {
                        QueueWrite(FrameDecoder::BuildFrame(-frame.id, payload));
                    }
                }
                return;
            }
            ++step;
        }
    }
};

void ScriptedGameServer::Impl::Accept(ScriptedGameServer* owner) {
    acceptor.async_accept([this, owner](std::error_code ec, asio::ip::tcp::socket socket) {
        // Closing the acceptor ends the pending accept with an error, and returning here stops the
        // chain of accepts.
        if (ec) {
            return;
        }
        ServerScript script;
        int index;
        {
            std::lock_guard lock(mutex);
            index = connections++;
            // Scripts go out in the order of connection: with two of them, connections 0 and 1
            // take one each and connection 2 gets the default. The copy means scripts added later
            // do not affect a connection already made.
            script = index < static_cast<int>(scripts.size()) ? scripts[index] : defaultScript;
        }
        auto connection = std::make_shared<Connection>(*this, std::move(socket), index, std::move(script));
        live.push_back(connection);
        changed.notify_all();
        connection->Start();
        Accept(owner);
    });
}

ScriptedGameServer::ScriptedGameServer(uint16_t port) : _impl(std::make_unique<Impl>()) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    _impl->acceptor.open(endpoint.protocol());
    _impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    _impl->acceptor.bind(endpoint);
    _impl->acceptor.listen();
    // With port 0 the system picks a free port, so the real number is read back after binding.
    _port = _impl->acceptor.local_endpoint().port();
    _impl->Accept(this);
    _impl->work.emplace(_impl->context.get_executor());
    // Started last, so no handler runs before the acceptor, the port and the work guard are in
    // place.
    _impl->thread = std::thread([impl = _impl.get()] { impl->context.run(); });
}

ScriptedGameServer::~ScriptedGameServer() {
    // Close everything on the server's own thread; with nothing left to do, its run ends.
    asio::post(_impl->context, [impl = _impl.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& c : impl->live) {
            // Without the cancel, a long Delay step would keep run() busy and hold up the join
            // below. Its handler still runs, but finds the connection closed.
            c->timer.cancel();
            c->CloseNow();
        }
        impl->live.clear();
        impl->work.reset();
    });
    _impl->thread.join();
}

void ScriptedGameServer::AddScript(ServerScript script) {
    std::lock_guard lock(_impl->mutex);
    _impl->scripts.push_back(std::move(script));
}

void ScriptedGameServer::SetDefaultScript(ServerScript script) {
    std::lock_guard lock(_impl->mutex);
    _impl->defaultScript = std::move(script);
}

// Refuses new clients and leaves existing connections open. It blocks until the server thread has
// closed the acceptor, so calling it from a reply builder, which runs on that thread, would wait
// forever.
void ScriptedGameServer::StopListening() {
    std::mutex done;
    std::condition_variable cv;
    bool finished = false;
    asio::post(_impl->context, [&] {
        std::error_code ignored;
        _impl->acceptor.close(ignored);
        std::lock_guard lock(done);
        finished = true;
        // Notified with the lock held, so the waiting function cannot return and destroy these
        // locals, captured by reference, before the call is over.
        cv.notify_all();
    });
    std::unique_lock lock(done);
    cv.wait(lock, [&] { return finished; });
}

// Polls the server thread until no open connection has a write queued or running; with no
// connections it succeeds at once. Steps still to come are not considered, so a reply behind a
// running Delay does not hold it back.
bool ScriptedGameServer::WaitUntilWritten(std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    struct Answer {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<bool> idle;
    };
    for (;;) {
        // The connections are the server thread's: asked there (the answer outlives a time-out).
        auto answer = std::make_shared<Answer>();
        asio::post(_impl->context, [impl = _impl.get(), answer] {
            bool all = true;
            for (const auto& c : impl->live) all = all && (c->closed || (!c->writing && c->writes.empty()));
            std::lock_guard lock(answer->mutex);
            answer->idle = all;
            answer->cv.notify_all();
        });
        {
            std::unique_lock lock(answer->mutex);
            // No value means the server thread has not answered yet, which differs from an answer
            // of false.
            if (!answer->cv.wait_until(lock, end, [&] { return answer->idle.has_value(); })) return false;
            if (*answer->idle) return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<ReceivedFrame> ScriptedGameServer::Frames() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->frames;
}

// Connections are numbered from 0 in the order they were accepted.
std::vector<ReceivedFrame> ScriptedGameServer::FramesOf(int connection) const {
    std::vector<ReceivedFrame> out;
    for (auto& f : Frames()) {
        if (f.connection == connection) {
            out.push_back(f);
        }
    }
    return out;
}

int ScriptedGameServer::ConnectionCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->connections;
}

int ScriptedGameServer::ClosedByClientCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->closedByClient;
}

std::vector<std::string> ScriptedGameServer::Failures() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->failures;
}

// Counts frames over all connections since the start, so ones that came before the call count too.
// A frame is counted as soon as it is decoded, before the script acts on it, so its reply may not
// have been sent yet.
bool ScriptedGameServer::WaitForFrames(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, timeout, [&] { return _impl->frames.size() >= count; });
}

bool ScriptedGameServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, timeout, [&] { return _impl->connections >= count; });
}

// Connections ended by a Close step are not included, because the server closed those itself.
bool ScriptedGameServer::WaitForClientClose(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, timeout, [&] { return _impl->closedByClient >= count; });
}

} // namespace testsupport
