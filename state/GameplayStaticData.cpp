/*
 * Turns a stage's upgrade catalogue into per-item lookup tables, taking each item's level from the
 * stored progress or from a festival's start levels. One of two initializers fills a single
 * process-wide state, and the lookups, the tutorial check and the festival upgrades then work on
 * it until the next initialization or reset. Both initializers empty the tables before they look
 * at the catalogue, so a missing catalogue leaves empty tables and no rows of the previous level.
 * Unavailable items keep a row at level -1, so finding a name does not yet mean the item can be
 * used.
 */
#include "state/GameplayStaticData.h"

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "state/GameplayConfigsManager.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

constexpr const char* LogItemMissing = "The item is missing!! Name: ";

// The festival catalogue is held by value because GetUpgradesByKitchenEquipment hands out pointers
// into it. They stay valid until the next festival run loads its catalogue or Reset drops this
// one.
struct State {
    bool isFoodFestivalGameplay = false;
    GameplayStaticData::Table<GameplayStaticData::KitchenEquipmentStats> kitchenEquipment;
    GameplayStaticData::Table<GameplayStaticData::FoodStats> food;
    std::optional<std::string> refillableFoodName;
    std::optional<UpgradesConfig> foodFestivalUpgradesConfig;
    std::optional<Stage> stage; // whose tutorials CheckShowingTutorials asks for
};

State& S() {
    static State state;
    return state;
}

// The entry of `upgrades` for a level: a level beyond the list takes its last entry (a
// migrated save or a changed catalogue may hold one); none for an empty list.
template <class U>
const U* UpgradeAt(const std::vector<U>& upgrades, int32_t level, const std::string& name) {
    // Must come before the lookups below, as back() on an empty list is undefined. The returned
    // pointer refers into the caller's list.
    if (upgrades.empty()) {
        engine::Log::Error("GameplayStaticData: the item " + name + " has no upgrades");
        return nullptr;
    }
    // Callers turn away negative levels first: cast to size_t, -1 would become a huge index and
    // wrongly select the last entry. With three entries, levels 0 to 2 map directly and level 5
    // takes entry 2.
    if (static_cast<size_t>(level) >= upgrades.size()) {
        engine::Log::Warning("GameplayStaticData: the item " + name + " is at level " +
                             std::to_string(level) + ", beyond its upgrades; the last one's stats are used");
        return &upgrades.back();
    }
    return &upgrades[static_cast<size_t>(level)];
}

// A negative level, or an item without upgrades, gives the default row: level -1 and zero stats. A
// level beyond the list keeps its own number, so level 5 of three entries is reported as level 5
// with the stats of entry 2.
GameplayStaticData::KitchenEquipmentStats EquipmentStats(const KitchenItem& item, int32_t level) {
    if (level < 0)
        return {};
    const KitchenItemUpgrade* upgrade = UpgradeAt(item.Upgrades, level, item.Name);
    if (!upgrade)
        return {};
    return {level, upgrade->Capacity, upgrade->PrepTime, upgrade->BurnTime};
}

// An unavailable food has price 0 but keeps its experience value, which does not depend on the
// level.
GameplayStaticData::FoodStats FoodStatsOf(const Food& food, int32_t level, int32_t xp) {
    if (level < 0)
        return {-1, 0, xp};
    const FoodUpgrade* upgrade = UpgradeAt(food.Upgrades, level, food.Name);
    if (!upgrade)
        return {-1, 0, xp};
    return {level, upgrade->Price, xp};
}

// Only the first upgrade entry decides, and the first match in catalogue order wins. A food whose
// gem price appears only from its second entry on is not refillable here.
std::optional<std::string> FirstRefillableFood(const UpgradesConfig& config) {
    for (const auto& food : config.Food) {
        if (!food.Upgrades.empty() && food.Upgrades[0].RefillRequiredGem > 0) {
            return food.Name;
        }
    }
    return std::nullopt;
}

} // namespace

// Assigns into the same object, so table references obtained earlier stay valid and now show empty
// tables.
void GameplayStaticData::Reset() {
    S() = State{};
}

bool GameplayStaticData::IsFoodFestivalGameplay() {
    return S().isFoodFestivalGameplay;
}
const GameplayStaticData::Table<GameplayStaticData::KitchenEquipmentStats>&
GameplayStaticData::KitchenEquipmentData() {
    return S().kitchenEquipment;
}
const GameplayStaticData::Table<GameplayStaticData::FoodStats>& GameplayStaticData::FoodData() {
    return S().food;
}
const std::optional<std::string>& GameplayStaticData::RefillableFoodName() {
    return S().refillableFoodName;
}

void GameplayStaticData::Initialize(const StageContext& context) {
    S().isFoodFestivalGameplay = false;
    S().kitchenEquipment = {};
    S().food = {};
    S().refillableFoodName.reset();
    UnlockedStageData* progress = context.progress;
    S().stage = context.stage;
    if (!context.upgradesConfig) {
        engine::Log::Error("GameplayStaticData: the stage has no upgrade catalogue");
        return;
    }
    const UpgradesConfig& config = *context.upgradesConfig;
    // The level to be played next, counted from the star entries: four entries give 5, so an item
    // unlocked at level 5 starts at 0 and one unlocked at 6 gets -1. Without progress it stays 1.
    int32_t next = 1;
    if (progress && progress->LevelsStars) {
        next = static_cast<int32_t>(progress->LevelsStars->size()) + 1;
    }
    // A stored item level wins over the unlock rule, even when the item's unlock level is still
    // ahead. The rule decides only for items the progress does not list.
    auto levelOf = [&](const std::string& name, int32_t stageLevelToUnlock) {
        if (progress && progress->StageItems) {
            for (const auto& item : *progress->StageItems) {
                if (item.Name == name)
                    return item.Level;
            }
        }
        return stageLevelToUnlock <= next ? 0 : -1;
    };
    for (const auto& item : config.KitchenEquipment) {
        // Set would replace an existing row, so this check makes the first of two catalogue
        // entries with the same name count.
        if (!S().kitchenEquipment.Contains(item.Name)) {
            S().kitchenEquipment.Set(item.Name,
                                     EquipmentStats(item, levelOf(item.Name, item.StageLevelToUnlock)));
        }
    }
    for (const auto& food : config.Food) {
        if (!S().food.Contains(food.Name)) {
            S().food.Set(food.Name, FoodStatsOf(food, levelOf(food.Name, food.StageLevelToUnlock), food.XP));
        }
    }
    S().refillableFoodName = FirstRefillableFood(config);
}

// Unlike Initialize, this loads the catalogue itself by the stage's name and ignores the player's
// progress and the unlock levels. The festival alone decides which items are available.
void GameplayStaticData::InitializeDataForFoodFestival(const FoodFestival& foodFestival) {
    S().isFoodFestivalGameplay = true;
    S().kitchenEquipment = {};
    S().food = {};
    S().refillableFoodName.reset();
    S().stage = foodFestival.Stage;
    std::string stageName = EnumName(foodFestival.Stage);
    S().foodFestivalUpgradesConfig =
        GameplayConfigsManager::ReadFile<UpgradesConfig>({stageName, stageName + "Upgrades"});
    if (!S().foodFestivalUpgradesConfig) {
        engine::Log::Error("GameplayStaticData: the festival stage " + stageName +
                           " has no upgrade catalogue");
        return;
    }
    // A named empty list lets the reference below bind to an existing object in both cases,
    // without copying the festival's list.
    static const std::vector<FoodFestivalItemInitialLevel> noLevels;
    const auto& initialLevels =
        foodFestival.FoodFestivalConfig && foodFestival.FoodFestivalConfig->ItemsInitialLevels
            ? *foodFestival.FoodFestivalConfig->ItemsInitialLevels
            : noLevels;
    auto levelOf = [&](const std::string& name) {
        for (const auto& entry : initialLevels) {
            if (entry.Name == name)
                return entry.Level;
        }
        // The item still gets a row, at level -1, so one forgotten entry makes that item
        // unavailable and the run goes on.
        engine::Log::Error("GameplayStaticData: the festival gives no start level for " + name);
        return -1;
    };
    const UpgradesConfig& config = *S().foodFestivalUpgradesConfig;
    for (const auto& item : config.KitchenEquipment) {
        if (!S().kitchenEquipment.Contains(item.Name)) {
            S().kitchenEquipment.Set(item.Name, EquipmentStats(item, levelOf(item.Name)));
        }
    }
    for (const auto& food : config.Food) {
        if (!S().food.Contains(food.Name)) {
            // Festival foods give no experience.
            S().food.Set(food.Name, FoodStatsOf(food, levelOf(food.Name), 0));
        }
    }
    S().refillableFoodName = FirstRefillableFood(config);
}

// Equipment is searched first, so it wins if a food has the same name. A known but unavailable
// item gives -1, while an unknown name is logged and gives 0.
int32_t GameplayStaticData::GetItemLevel(const std::string& itemName) {
    if (const auto* equipment = S().kitchenEquipment.Find(itemName)) {
        return equipment->Level;
    }
    if (const auto* food = S().food.Find(itemName)) {
        return food->Level;
    }
    engine::Log::Error(LogItemMissing + itemName);
    return 0;
}

// An unknown food counts as unavailable and is not logged, unlike in GetItemLevel.
bool GameplayStaticData::IsFoodAvailable(const std::string& foodName) {
    const auto* food = S().food.Find(foodName);
    return food && food->Level >= 0;
}

engine::Signal<const std::string&>& GameplayStaticData::TutorialDue() {
    static engine::Signal<const std::string&> signal;
    return signal;
}

// Subscribers run inside these loops over the live tables. They must not initialize, reset or add
// rows here, as that would invalidate the iteration.
void GameplayStaticData::CheckShowingTutorials() {
    if (TutorialDue().subscriberCount() == 0 || !S().stage) {
        return;
    }
    std::string prefix = EnumName(*S().stage) + "_";
    for (const auto& [name, stats] : S().food) {
        if (stats.Level == 0)
            TutorialDue().Raise(prefix + name);
    }
    for (const auto& [name, stats] : S().kitchenEquipment) {
        if (stats.Level == 0)
            TutorialDue().Raise(prefix + name);
    }
}

// Searches the festival catalogue only, and gives null when none is loaded or the name is not in
// it. The levels of a normal stage are not covered.
const std::vector<KitchenItemUpgrade>*
GameplayStaticData::GetUpgradesByKitchenEquipment(const std::string& itemName) {
    if (!S().foodFestivalUpgradesConfig)
        return nullptr;
    for (const auto& item : S().foodFestivalUpgradesConfig->KitchenEquipment) {
        if (item.Name == itemName)
            return &item.Upgrades;
    }
    return nullptr;
}

// Changes only the table in memory and leaves the stored progress alone. The level and stats are
// taken as given, without a check against the catalogue, and an unknown name adds a new row.
void GameplayStaticData::UpgradeKitchenEquipmentInFoodFestival(const std::string& itemName, int32_t nextLevel,
                                                               const KitchenItemUpgrade& nextLevelStats) {
    S().kitchenEquipment.Set(
        itemName, {nextLevel, nextLevelStats.Capacity, nextLevelStats.PrepTime, nextLevelStats.BurnTime});
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayStaticData::Reset();
}};
} // namespace
