/*
 * Reads the older version's parsed save into the records of the header. `Player::FromJson` is the
 * entry point: it fills stages and achievements through `FillMap`, which runs each record's own
 * `FromJson`, and `Stage` fills its upgradables and tasks the same way. The small helpers check
 * presence, type and range before converting, and their errors name the member concerned. Fields
 * are assigned one after another, so a throw leaves the record partly filled and the caller should
 * discard it.
 */
#include "state/TarvashPlayerData.h"

#include <chrono>
#include <limits>
#include <stdexcept>

#include "engine/Clock.h"

namespace Tarvash::Component::PlayerData {
namespace {

// The result refers into `json` and must not outlive it. A member whose value is null counts as
// present, so each caller decides what null means.
const Json& Member(const Json& json, const char* name) {
    if (!json.is_object()) {
        throw std::runtime_error(std::string("an old save record is not an object (reading ") + name + ")");
    }
    auto it = json.find(name);
    if (it == json.end()) {
        throw std::runtime_error(std::string("the old save lacks \"") + name + "\"");
    }
    return *it;
}

// Accepts whole numbers only: 5.0 is stored as a float and fails. For int32_t, 3000000000 passes
// the type check but exceeds 2147483647 and throws instead of wrapping.
template <class I> I Integer(const Json& value, const char* name) {
    if (!value.is_number_integer()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is not an integer");
    }
    // Non-negative numbers are parsed as unsigned. Read as int64_t, 18446744073709551615 would
    // turn into -1 and pass the range check below, so they are compared as uint64_t.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) {
            throw std::runtime_error(std::string("\"") + name + "\" of the old save is out of range");
        }
        return static_cast<I>(u);
    }
    auto v = value.get<int64_t>();
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is out of range");
    }
    return static_cast<I>(v);
}

template <class I> I IntegerMember(const Json& json, const char* name) { return Integer<I>(Member(json, name), name); }

bool BoolMember(const Json& json, const char* name) {
    const Json& value = Member(json, name);
    if (!value.is_boolean()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is not a bool");
    }
    return value.get<bool>();
}

std::string TextMember(const Json& json, const char* name) {
    const Json& value = Member(json, name);
    if (!value.is_string()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is not a text");
    }
    return value.get<std::string>();
}

// A map of text to record, filled in the order of the object's keys after being emptied;
// JSON null leaves it empty.
template <class T> void FillMap(OrderedMap<T>& map, const Json& json, const char* name) {
    map.clear();
    const Json& value = Member(json, name);
    if (value.is_null()) {
        return;
    }
    if (!value.is_object()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is not an object");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The record is read completely before it is added, so one that throws is not in the map,
        // though the entries before it are. The pair's key is the object's key; it is not compared
        // with the record's own `Id`.
        T record;
        record.FromJson(it.value());
        map.emplace_back(it.key(), std::move(record));
    }
}

// The std::map orders keys as text, so "10" comes before "2". A wrong value is reported under the
// map's name, not under its own key.
void FillSortedInts(std::map<std::string, int32_t>& map, const Json& json, const char* name) {
    map.clear();
    const Json& value = Member(json, name);
    if (value.is_null()) {
        return;
    }
    if (!value.is_object()) {
        throw std::runtime_error(std::string("\"") + name + "\" of the old save is not an object");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        map[it.key()] = Integer<int32_t>(it.value(), name);
    }
}

} // namespace

void Upgradable::FromJson(const Json& json) {
    Id = TextMember(json, "Id");
    Seen = BoolMember(json, "Seen");
    Progress = IntegerMember<int32_t>(json, "Progress");
    StartedTime = IntegerMember<int64_t>(json, "StartedTime");
    InProgress = BoolMember(json, "InProgress");
}

void Task::FromJson(const Json& json) {
    Id = TextMember(json, "Id");
    Unlocked = BoolMember(json, "Unlocked");
    Progress = IntegerMember<int32_t>(json, "Progress");
    Claimed = BoolMember(json, "Claimed");
}

void Stage::FromJson(const Json& json) {
    Id = TextMember(json, "Id");
    FillSortedInts(LevelStars, json, "LevelStars");
    Unlocked = BoolMember(json, "Unlocked");
    FillMap(InteriorUpgradables, json, "InteriorUpgradables");
    FillMap(EquipmentUpgradables, json, "EquipmentUpgradables");
    FillMap(FoodUpgradables, json, "FoodUpgradables");
    FillMap(Tasks, json, "Tasks");
    // Optional, unlike the members above: when absent it becomes 0. A null is present, though, and
    // fails as a non-integer.
    auto opened = json.find("openedAtLvl");
    openedAtLvl = opened == json.end() ? 0 : Integer<int32_t>(*opened, "openedAtLvl");
}

void Player::FromJson(const Json& json) {
    // For a non-object this yields end() and no error yet; the read of "Gem" below then throws.
    auto first = json.is_object() ? json.find("firstVersion") : json.end();
    if (first != json.end() && !first->is_null()) {
        if (!first->is_string()) {
            throw std::runtime_error("\"firstVersion\" of the old save is not a text");
        }
        firstVersion = first->get<std::string>();
    } else {
        firstVersion.clear();
    }
    Gem = IntegerMember<int32_t>(json, "Gem");
    Gold = IntegerMember<int32_t>(json, "Gold");
    Xp = IntegerMember<int32_t>(json, "Xp");
    Level = IntegerMember<int32_t>(json, "Level");
    FillMap(Stages, json, "Stages");
    FillMap(Achievements, json, "Achievements");
    auto created = json.find("createdAt");
    // Here null counts as absent, unlike "openedAtLvl". The current time is then used, so reading
    // the same save twice can give two values.
    if (created != json.end() && !created->is_null()) {
        createdAt = Integer<int64_t>(*created, "createdAt");
    } else {
        createdAt = std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow().time_since_epoch()).count();
    }
}

} // namespace Tarvash::Component::PlayerData
