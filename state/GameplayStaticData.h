#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/GameplayProgress.h"
#include "Models/Stage.h"
#include "engine/Signal.h"
#include "state/Configs/UpgradesConfig.h"

// The item tables of the kitchen level or festival run being played: per kitchen
// equipment its level and stats, per food its level, price and experience, and the
// stage's refillable food. Level -1 means not available, 0 available and never upgraded,
// n upgraded n times.
class GameplayStaticData {
public:
    struct KitchenEquipmentStats {
        int32_t Level = -1;
        int32_t Capacity = 0;
        int32_t PrepTime = 0;
        float BurnTime = 0;
    };
    struct FoodStats {
        int32_t Level = -1;
        int32_t Price = 0;
        int32_t XP = 0;
    };

    // A table by item name that keeps the catalogue order.
    template <class T> class Table {
    public:
        const T* Find(const std::string& name) const {
            for (const auto& entry : _entries) {
                if (entry.first == name)
                    return &entry.second;
            }
            return nullptr;
        }
        bool Contains(const std::string& name) const { return Find(name) != nullptr; }
        // Adds the entry, or replaces the one of that name.
        void Set(const std::string& name, const T& value) {
            for (auto& entry : _entries) {
                if (entry.first == name) {
                    entry.second = value;
                    return;
                }
            }
            _entries.emplace_back(name, value);
        }
        auto begin() const { return _entries.begin(); }
        auto end() const { return _entries.end(); }
        size_t size() const { return _entries.size(); }

    private:
        std::vector<std::pair<std::string, T>> _entries;
    };

    // The stage a kitchen level is played in, as the stage scene chose it: the stage, its
    // stored progress (null: none) and its upgrade catalogue (null: none loaded).
    struct StageContext {
        std::optional<Pelmora::Models::Stage> stage;
        Pelmora::Models::UnlockedStageData* progress = nullptr;
        const Pelmora::Models::UpgradesConfig* upgradesConfig = nullptr;
    };
    // For the kitchen level about to be played, from the stage's catalogue and progress.
    static void Initialize(const StageContext& context);
    // For a festival run, from the festival's stage catalogue and its items' start levels.
    static void InitializeDataForFoodFestival(const Pelmora::Models::FoodFestival& foodFestival);

    static int32_t GetItemLevel(const std::string& itemName);
    // The food is on this level's tables and available (level 0 or more): the kitchen can
    // make it and it has a price.
    static bool IsFoodAvailable(const std::string& foodName);
    // Raises `TutorialDue` for each item of the level never upgraded (level 0), foods first.
    static void CheckShowingTutorials();
    // A tutorial named "<Stage>_<item>" is due. Order 0: the level's tutorial manager shows it.
    static engine::Signal<const std::string&>& TutorialDue();
    static const std::vector<Pelmora::Models::KitchenItemUpgrade>*
    GetUpgradesByKitchenEquipment(const std::string& itemName);
    static void
    UpgradeKitchenEquipmentInFoodFestival(const std::string& itemName, int32_t nextLevel,
                                          const Pelmora::Models::KitchenItemUpgrade& nextLevelStats);

    static bool IsFoodFestivalGameplay();
    static const Table<KitchenEquipmentStats>& KitchenEquipmentData();
    static const Table<FoodStats>& FoodData();
    static const std::optional<std::string>& RefillableFoodName();

    static void Reset();
};
