// The pelmora_test_server program: stopped and started again on its port and data folder,
// it carries on with the same player; a folder in use or a players file it cannot read
// stop it before it listens.
#define ASIO_STANDALONE
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include <asio.hpp>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/FinishLevel.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Networking/FrameDecoder.h"
#include "tests/app/GameProgram.h"

extern char** environ;

namespace {

namespace M = Pelmora::Models;
namespace fs = std::filesystem;

// One running server program.
class ServerProcess {
public:
    // Output goes to out.txt and err.txt in workDir. Both are emptied at the start, so a server
    // reusing the folder of an earlier one does not have Port read the old line.
    ServerProcess(const fs::path& dataDir, uint16_t port, const fs::path& workDir) : _out(workDir / "out.txt") {
        std::vector<std::string> args{PELMORA_TEST_SERVER_PROGRAM, "--data-dir", dataDir.string(), "--port",
                                      std::to_string(port)};
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (workDir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // After a failed start the id is -1, which makes Stop return at once and the destructor do
        // nothing.
        if (posix_spawn(&_pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Reached with the server still running when an assertion leaves the test early or Stop timed
    // out. Once Stop has reaped the process, _ended prevents a signal to an id the system may have
    // reused.
    ~ServerProcess() {
        if (_pid > 0 && !_ended) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // The port it listens on, once it says so (bounded).
    std::optional<uint16_t> Port() const {
        const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
        // 500 tries with 10 ms between them give the server about five seconds to print its line.
        for (int i = 0; i < 500; ++i) {
            std::smatch m;
            const std::string text = apptest::ReadFile(_out);
            if (std::regex_search(text, m, listening)) return static_cast<uint16_t>(std::stoi(m[1].str()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    // Sends SIGTERM (when asked) and waits for the exit status (bounded); -1 on a time-out.
    int Stop(bool terminate = true) {
        if (_pid <= 0) return -1;
        // Without the signal, this waits for a server that is expected to end by itself, as the
        // refused ones are.
        if (terminate) ::kill(_pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _ended = true;
                // A server ended by a signal gives -1 as well, so a status of 0 or more means that
                // it exited by itself.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    fs::path _out;
    pid_t _pid = -1;
    bool _ended = false;
};

// A blocking game connection: one request, one reply.
class Connection {
public:
    explicit Connection(uint16_t port) : _socket(_context) {
        _socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }
    // Sends the request under the next id and reads until the frame with the negated id arrives:
    // the first request goes out as 1 and its answer is expected as -1. Frames with other ids are
    // skipped. The result is empty when the connection ends first.
    template <class Reply> std::optional<Reply> Ask(const std::vector<uint8_t>& request) {
        const int32_t id = ++_lastId;
        asio::write(_socket, asio::buffer(FrameDecoder::BuildFrame(id, request)));
        std::optional<Reply> reply;
        FrameDecoder decoder([&](int32_t replyId, const uint8_t* payload, size_t size) {
            if (replyId != -id) return;
            auto message = M::Message::Deserialize(std::span<const uint8_t>(payload, size));
            if (auto* typed = message ? message->As<Reply>() : nullptr) reply = *typed;
        });
        std::array<uint8_t, 4096> buffer{};
        while (!reply) {
            // With an error code, a closed connection ends the loop and yields an empty reply; the
            // connect and write calls throw instead.
            std::error_code ec;
            const size_t n = _socket.read_some(asio::buffer(buffer), ec);
            if (ec) break;
            decoder.HandleData(buffer.data(), n);
        }
        return reply;
    }
    std::optional<M::ProcessGameplayActionsResponse> Batch(std::unique_ptr<M::GameplayActionBase> action) {
        M::ProcessGameplayActionsRequest batch;
        batch.Actions.emplace().push_back(std::move(action));
        return Ask<M::ProcessGameplayActionsResponse>(batch.Serialize());
    }

private:
    // Declared before the socket, which is built on it and must be destroyed first.
    asio::io_context _context;
    asio::ip::tcp::socket _socket;
    int32_t _lastId = 0;
};

// The tests fill this by position: {135, 1, 2, 5} is 135 coins, 1 gem, level 2 and 5 experience.
struct Totals {
    int32_t coin, gem, level, xp;
};
// A missing reply ends only this function, not the calling test, but keeps the lines below from
// reading an empty optional.
void ExpectTotals(const std::optional<M::ProcessGameplayActionsResponse>& reply, Totals t) {
    ASSERT_TRUE(reply) << "no answer to the batch";
    EXPECT_EQ(reply->Coin, t.coin);
    EXPECT_EQ(reply->Gem, t.gem);
    EXPECT_EQ(reply->Level, t.level);
    EXPECT_EQ(reply->XP, t.xp);
}

// The first server earns the player some totals and is stopped; the second, on the same folder and
// port, must continue from exactly those numbers.
TEST(TestServerProgramTest, AServerStoppedAndStartedAgainCarriesOnWithThePlayer) {
    const fs::path work = apptest::FreshFolder("test-server-restart");
    const fs::path data = work / "data";
    uint16_t port = 0;
    {
        ServerProcess first(data, 0, work);
        auto listening = first.Port();
        ASSERT_TRUE(listening) << apptest::ReadFile(work / "err.txt");
        port = *listening;
        Connection game(port);
        M::AuthenticateRequest login;
        login.ClientData.emplace().DeviceID = "device-a";
        auto reply = game.Ask<M::AuthenticateResponse>(login.Serialize());
        ASSERT_TRUE(reply && reply->PlayerData);
        // The data folder is new, so this login makes the first player.
        EXPECT_EQ(reply->PlayerData->PlayerID, 1);

        auto fryer = std::make_unique<M::UpgradeKitchenItem>();
        fryer->Stage = M::Stage::Tarvashi;
        fryer->KitchenItemName = "DeepFryer";
        fryer->IsUpgradedWithAd = true;
        ExpectTotals(game.Batch(std::move(fryer)), {0, 0, 1, 10});
        // 35 coins and 95 experience: level 2 with its 100 coins and 1 gem, 5 experience over.
        auto level = std::make_unique<M::FinishLevel>();
        level->Stage = M::Stage::Tarvashi;
        level->LevelNumber = 1;
        level->GainedStars = 3;
        level->GainedMoney = 30;
        level->GainedTip = 5;
        level->GainedXP = 95;
        // Coins are 30 + 5 + 100 = 135. The fryer's 10 experience counts too: 10 + 95 = 105, of
        // which level 2 uses 100 and leaves 5.
        ExpectTotals(game.Batch(std::move(level)), {135, 1, 2, 5});
        EXPECT_EQ(first.Stop(), 0) << "SIGTERM ends the server cleanly";
    }
    EXPECT_FALSE(fs::exists(data / "players.json.tmp"));

    ServerProcess second(data, port, work);
    ASSERT_EQ(second.Port(), port) << apptest::ReadFile(work / "err.txt");
    {
        // Another server on the same folder is refused before it listens.
        const fs::path otherWork = apptest::FreshFolder("test-server-second");
        // Port 0 rather than the running server's port, so the folder is the only thing in
        // conflict. Its own work folder keeps it from emptying the output files of the second
        // server.
        ServerProcess other(data, 0, otherWork);
        EXPECT_EQ(other.Stop(false), 2);
        EXPECT_NE(apptest::ReadFile(otherWork / "err.txt").find("in use by another pelmora_test_server"), std::string::npos);
    }
    // A new connection that reconnects by device id without logging in, so the player has to come
    // from the saved data.
    Connection game(port);
    M::ReconnectRequest reconnect;
    reconnect.DeviceID = "device-a";
    ASSERT_TRUE(game.Ask<M::ReconnectResponse>(reconnect.Serialize()));
    auto bread = std::make_unique<M::UpgradeFood>();
    bread->Stage = M::Stage::Tarvashi;
    bread->FoodName = "Bread";
    // The bread costs 40 coins and gives 8 experience, leaving 95 and 13. A server that had lost
    // the player could not reach these totals.
    ExpectTotals(game.Batch(std::move(bread)), {135 - 40, 1, 2, 5 + 8});
    EXPECT_EQ(second.Stop(), 0);
}

TEST(TestServerProgramTest, APlayersFileItCannotReadStopsItAndIsLeftAsItWas) {
    const fs::path work = apptest::FreshFolder("test-server-damaged");
    fs::create_directories(work / "data");
    // JSON cut off inside the first player, as a half-written file would be.
    const std::string damaged = "{\"Players\": [{\"PlayerID\": 1,";
    std::ofstream(work / "data" / "players.json") << damaged;
    ServerProcess server(work / "data", 0, work);
    EXPECT_EQ(server.Stop(false), 2);
    EXPECT_NE(apptest::ReadFile(work / "err.txt").find("cannot be read"), std::string::npos);
    // Compared in full, so a repaired, emptied or rewritten file would fail here.
    EXPECT_EQ(apptest::ReadFile(work / "data" / "players.json"), damaged);
}

} // namespace
