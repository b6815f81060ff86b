#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GameplayActionBase.h"
#include "Models/GameplayProgress.h"
#include "Models/GeneralResources.h"
#include "Models/OldPelmoraPlayerData.h"
#include "Models/Stage.h"
#include "state/Configs/Achievement.h"
#include "state/Configs/PlayerLevel.h"
#include "state/Configs/StageConfig.h"
#include "state/Configs/StageTask.h"
#include "state/Configs/UpgradesConfig.h"

namespace testsupport {

// One player as the test game server believes it: the four totals, the progress (stages,
// items, stars, refills, tasks, achievements) and the festival state.
struct ServerPlayer {
    int32_t PlayerID = 0;
    std::string DeviceID;
    int32_t Coin = 0, Gem = 0, Level = 1, XP = 0;
    Pelmora::Models::GameplayProgress Progress;
    // The festival's inventory, made dishes and high score (set when the festival first meets the player).
    bool HasFestivalState = false;
    std::vector<Pelmora::Models::FoodFestivalRawMaterialCount> FestivalInventory;
    std::vector<int32_t> FestivalMadeDishes;
    int32_t FestivalHighscore = 0;
    // Login rewards the client credits only after its offline actions came back (credited
    // to the model once that batch is answered).
    Pelmora::Models::GeneralResources OwedLoginRewards{};

    Pelmora::Models::UnlockedStageData* StageData(Pelmora::Models::Stage stage);
    const Pelmora::Models::UnlockedStageData* StageData(Pelmora::Models::Stage stage) const;
    // The stored level of a stage item (0 when not owned).
    int32_t ItemLevel(Pelmora::Models::Stage stage, const std::string& name) const;
};

// The packaged configuration the rules price by, read once with the client's own records.
class ServerConfigs {
public:
    explicit ServerConfigs(std::filesystem::path folder);
    // The highest version folder of the packaged configuration below `assetsFolder`.
    static std::filesystem::path PackagedFolder(const std::filesystem::path& assetsFolder);

    const std::filesystem::path& Folder() const { return _folder; }
    const std::vector<Pelmora::Models::StageConfig>& Stages() const { return _stages; }
    const Pelmora::Models::StageConfig* Stage(Pelmora::Models::Stage stage) const;
    const std::vector<Pelmora::Models::PlayerLevel>& PlayerLevels() const { return _playerLevels; }
    const std::vector<Pelmora::Models::Achievement>& Achievements() const { return _achievements; }
    const Pelmora::Models::UpgradesConfig* Upgrades(Pelmora::Models::Stage stage) const;
    const std::vector<Pelmora::Models::StageTask>* Tasks(Pelmora::Models::Stage stage) const;

private:
    std::filesystem::path _folder;
    std::vector<Pelmora::Models::StageConfig> _stages;
    std::vector<Pelmora::Models::PlayerLevel> _playerLevels;
    std::vector<Pelmora::Models::Achievement> _achievements;
    std::vector<std::pair<Pelmora::Models::Stage, Pelmora::Models::UpgradesConfig>> _upgrades;
    std::vector<std::pair<Pelmora::Models::Stage, std::vector<Pelmora::Models::StageTask>>> _tasks;
};

// Everything that changes a player on the server, counted as the client counts it: one row
// per gameplay action (by union key) and one per reward the server grants without an
// action. Wallet arithmetic is the client's: rewards add only amounts of 1 or more, prices
// take both parts, totals saturate at the int32 bounds, and one gain of experience raises
// the level at most once (with that level's rewards).
class PlayerRules {
public:
    explicit PlayerRules(const ServerConfigs& configs) : _configs(configs) {}

    // A new player: the client's start totals and the stages a first start opens for free.
    ServerPlayer NewPlayer(int32_t playerID, const std::string& deviceID) const;
    // A player whose older version's save the client migrated: the converted totals and progress.
    void AdoptMigratedSave(ServerPlayer& player, const Pelmora::Models::OldPelmoraPlayerData& save) const;

    // Applies one action; false for an action no row knows (left without effect).
    bool Apply(ServerPlayer& player, const Pelmora::Models::GameplayActionBase& action,
               const Pelmora::Models::FoodFestival* festival) const;

    // What the server grants without an action.
    enum class Grant { WelcomeBack, DailyReward, LeaderboardReward, RewardCode, FollowReward, InMenuAd, AfterWinLevelAd, Purchase };
    void Credit(ServerPlayer& player, Grant grant, const Pelmora::Models::GeneralResources& amount) const;

    // The festival's start state for a player who has none yet.
    static void StartFestival(ServerPlayer& player);

    struct Row {
        int32_t key;
        const char* action;
        void (*apply)(const PlayerRules& rules, ServerPlayer& player, const Pelmora::Models::GameplayActionBase& action,
                      const Pelmora::Models::FoodFestival* festival);
    };
    // The table, by union key.
    static const std::vector<Row>& Table();

    // The client's arithmetic (public for the rows).
    static void Give(ServerPlayer& player, int32_t coin, int32_t gem);
    static void Give(ServerPlayer& player, const std::optional<Pelmora::Models::GeneralResources>& reward);
    static void Take(ServerPlayer& player, int32_t coin, int32_t gem);
    static void Take(ServerPlayer& player, const std::optional<Pelmora::Models::GeneralResources>& price);
    void GiveXP(ServerPlayer& player, int32_t xp) const;
    const ServerConfigs& Configs() const { return _configs; }

private:
    const ServerConfigs& _configs;
};

// A players file that cannot be read: the server refuses to start rather than lose it.
class PlayersFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The players of one data folder, kept in "players.json" there. Every save writes a new
// file beside it, flushes it to the disk and renames it over the old one, so a kill at any
// point leaves either the old players or the new ones.
class PlayersFile {
public:
    static constexpr const char* FileName = "players.json";
    static constexpr const char* LockName = "players.lock";

    // Creates the folder and holds its lock for the object's life; throws PlayersFileError
    // when the folder is in use by another server or its file cannot be read.
    explicit PlayersFile(std::filesystem::path folder);
    ~PlayersFile();
    PlayersFile(const PlayersFile&) = delete;
    PlayersFile& operator=(const PlayersFile&) = delete;

    std::filesystem::path Path() const { return _folder / FileName; }
    std::vector<ServerPlayer>& Players() { return _players; }
    const std::vector<ServerPlayer>& Players() const { return _players; }
    int32_t NextPlayerID() const;
    // Writes every player; false (and the reason on stderr) when the file could not be written.
    bool Save() const;

    // The players as text and back (the file's format).
    static std::string ToText(const std::vector<ServerPlayer>& players);
    static std::vector<ServerPlayer> FromText(const std::string& text);

private:
    std::filesystem::path _folder;
    int _lockFd = -1;
    std::vector<ServerPlayer> _players;
};

} // namespace testsupport
