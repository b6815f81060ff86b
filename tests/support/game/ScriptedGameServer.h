#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// One frame the server received (or is about to answer).
struct ReceivedFrame {
    int connection = 0;          // 0 for the first accepted connection
    int32_t id = 0;
    std::vector<uint8_t> payload;
    // The union key of the payload (0x92, an integer key, ...), or -1 when the payload
    // is no union entry.
    int32_t Key() const;
};

// What one accepted connection does, step by step. Frames are recorded whatever the
// script says; a script that has run out keeps the connection open and reading.
class ServerScript {
public:
    using ReplyBuilder = std::function<std::vector<uint8_t>(const ReceivedFrame& request)>;

    // Waits for the next frame; `key` -1 accepts any key. A frame of another key is
    // noted as a failure and the script goes on.
    ServerScript& Expect(int32_t key);
    // Answers the last expected frame (id = minus its id) with this payload.
    ServerScript& Reply(std::vector<uint8_t> payload);
    ServerScript& ReplyWith(ReplyBuilder builder);
    // Writes these bytes as they are; `splits` cuts them into separate writes a moment
    // apart (chunk sizes; what remains goes last).
    ServerScript& WriteRaw(std::vector<uint8_t> bytes, std::vector<size_t> splits = {});
    ServerScript& PushEvent(int32_t id, std::vector<uint8_t> payload);
    ServerScript& Delay(std::chrono::milliseconds delay);
    ServerScript& Close();
    // Stops the script here; the connection stays open and keeps recording.
    ServerScript& HoldOpen();
    // From here on answers every frame with what `builder` returns (nothing for an empty payload).
    ServerScript& RespondToAll(ReplyBuilder builder);

    struct Step;
    const std::vector<std::shared_ptr<Step>>& Steps() const { return _steps; }

private:
    std::vector<std::shared_ptr<Step>> _steps;
};

// A game server on 127.0.0.1 with a port chosen by the system, for tests: it plays one
// script per accepted connection (in accept order; the default script after the last)
// on a thread of its own and records every frame it receives.
class ScriptedGameServer {
public:
    // `port` 0: a port the system chooses.
    explicit ScriptedGameServer(uint16_t port = 0);
    ~ScriptedGameServer();
    ScriptedGameServer(const ScriptedGameServer&) = delete;
    ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

    uint16_t Port() const { return _port; }
    std::string Host() const { return "127.0.0.1"; }
    std::string Address() const { return Host() + ":" + std::to_string(_port); }

    // Scripts for the connections in accept order; the default runs for the others.
    void AddScript(ServerScript script);
    void SetDefaultScript(ServerScript script);

    // Refuses further connections (closes the listener).
    void StopListening();
    // Blocks (real time, bounded) until every connection has written what it queued; false
    // on time-out.
    bool WaitUntilWritten(std::chrono::milliseconds timeout) const;

    std::vector<ReceivedFrame> Frames() const;
    std::vector<ReceivedFrame> FramesOf(int connection) const;
    int ConnectionCount() const;
    int ClosedByClientCount() const;
    std::vector<std::string> Failures() const;

    // Block (real time, bounded) until the condition holds; false on time-out.
    bool WaitForFrames(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitForClientClose(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    struct Impl;
    struct Connection;
    friend struct Connection;
    std::unique_ptr<Impl> _impl;
    uint16_t _port = 0;
};

// The MessagePack union entry (0x92, key as int32, body) that tests build replies from.
std::vector<uint8_t> UnionEntry(int32_t key, const std::vector<uint8_t>& body);

} // namespace testsupport
