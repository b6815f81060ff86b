#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// The older version's save ("player.dat"), reading side only. Maps keep the order of the
// JSON object's keys (a list of pairs); "LevelStars" is kept sorted by its key text.
// `FromJson` throws std::runtime_error when a member the conversion reads is missing or
// of the wrong type; members that are not used are not read.
namespace Tarvash::Component::PlayerData {

using Json = nlohmann::ordered_json;

struct Upgradable {
    std::string Id;
    bool Seen = false;
    int32_t Progress = 0;
    int64_t StartedTime = 0;
    bool InProgress = false;
    void FromJson(const Json& json);
};

// The old task and achievement share their form.
struct Task {
    std::string Id;
    bool Unlocked = false;
    int32_t Progress = 0;
    bool Claimed = false;
    void FromJson(const Json& json);
};
using Achievement = Task;

template <class T> using OrderedMap = std::vector<std::pair<std::string, T>>;

struct Stage {
    std::string Id;
    std::map<std::string, int32_t> LevelStars;
    bool Unlocked = false;
    OrderedMap<Upgradable> InteriorUpgradables;
    OrderedMap<Upgradable> EquipmentUpgradables;
    OrderedMap<Upgradable> FoodUpgradables;
    OrderedMap<Task> Tasks;
    int32_t openedAtLvl = 0;
    void FromJson(const Json& json);
};

struct Player {
    std::string firstVersion;
    int32_t Gem = 0;
    int32_t Gold = 0;
    int32_t Xp = 0;
    int32_t Level = 0;
    OrderedMap<Stage> Stages;
    OrderedMap<Achievement> Achievements;
    // Unix seconds of the account's creation; `FromJson` puts the current UTC time when absent.
    int64_t createdAt = 0;
    void FromJson(const Json& json);
};

} // namespace Tarvash::Component::PlayerData
