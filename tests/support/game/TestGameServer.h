#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/GeneralResources.h"
#include "tests/support/game/ScriptedGameServer.h"
#include "tests/support/game/ServerPlayers.h"

namespace testsupport {

class HttpStub;

// The game server to play against by hand (and the tests of what it counts): it answers
// every request with a valid reply (a login that accepts the player with every ad placement
// open, accepted batches, pings, reconnects, the menu's data with its shop packs, the
// answers to watched ads, and purchases, every one confirmed). It knows each player by the
// device the login or the reconnect names, applies every action and credits every reward
// it grants with the rules the client counts by, and keeps its players in a file of its
// data folder, so the totals of an accepted batch agree with what the client did, also
// after the server was restarted.
class TestGameServer {
public:
    struct Options {
        std::filesystem::path configsFolder;  // the packaged configuration the prices come from
        std::filesystem::path dataFolder;     // where the players are kept
        uint16_t port = 0;                    // 0: a port the system chooses
        // The login also brings the menu's rewards: a welcome-back reward, the daily
        // calendar's third day, the leaderboard and the social buttons with follow rewards.
        bool rewards = false;
        // A food festival on the Tarvashi stage (its pictures served over HTTP by the server).
        bool festival = false;
        bool log = false;  // prints each frame received and what became of it
    };

    static constexpr const char* ServerTime = "2026,1,1,12,0,0";
    // What the server grants.
    static constexpr Pelmora::Models::GeneralResources WelcomeBackReward{250, 3};
    // Yesterday's third place on the daily leaderboard, paid with the session's first menu data.
    static constexpr Pelmora::Models::GeneralResources LeaderboardReward{100, 2};
    static constexpr int32_t WonDailyRewardIndex = 2;
    static const std::vector<Pelmora::Models::GeneralResources>& DailyRewards();
    static constexpr Pelmora::Models::GeneralResources InMenuAdReward{100, 2};
    static constexpr Pelmora::Models::GeneralResources AfterWinLevelAdReward{50, 0};
    static constexpr int32_t FollowRewardGem = 5;  // Instagram and Telegram; Twitter has none
    // "GIFT" gives these, "USED" was used, "OLD" has expired.
    static constexpr Pelmora::Models::GeneralResources GiftCodeReward{100, 5};

    // Throws PlayersFileError when the data folder is in use or its players cannot be read.
    explicit TestGameServer(Options options);
    ~TestGameServer();
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    std::string Host() const { return _transport->Host(); }
    uint16_t Port() const { return _transport->Port(); }
    std::string Address() const { return _transport->Address(); }
    std::filesystem::path PlayersPath() const { return _players.Path(); }
    const std::optional<Pelmora::Models::FoodFestival>& Festival() const { return _festival; }
    std::string FestivalPicturesUrl() const;
    ScriptedGameServer& Transport() { return *_transport; }

    // The server's model of the player of a device; none when it does not know the device.
    std::optional<ServerPlayer> Player(const std::string& deviceID) const;
    std::vector<ServerPlayer> Players() const;

    // Takes no further frame (those that come are left unanswered and unapplied, so the
    // client sends them again to the next server) and waits, bounded, until every reply
    // already made has been written.
    void Stop();

private:
    std::vector<uint8_t> Answer(const ReceivedFrame& request);
    ServerPlayer* PlayerOf(int connection);
    ServerPlayer& FindOrCreate(const std::string& deviceID);
    void Save();
    void Note(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    Options _options;
    ServerConfigs _configs;
    PlayerRules _rules;
    mutable std::mutex _lock;  // the players and the connections' players
    PlayersFile _players;
    std::map<int, std::string> _deviceOfConnection;
    bool _stopped = false;
    std::optional<Pelmora::Models::FoodFestival> _festival;
    std::unique_ptr<HttpStub> _festivalPictures;
    std::unique_ptr<ScriptedGameServer> _transport;
};

} // namespace testsupport
