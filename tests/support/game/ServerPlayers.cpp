/*
 * Keeps the players of a test server: it loads the gameplay configuration from JSON, applies
 * queued client actions to a player's state and stores the players in one JSON file. An action
 * enters through PlayerRules::Apply, which brings the progress into a complete form, finds the row
 * with the action's union key and lets it change the player in place. The rows read prices and
 * rewards from ServerConfigs and move coins, gems and XP through Take, Give and GiveXP.
 * PlayersFile holds a folder lock for its whole lifetime, reads the list once in its constructor
 * and writes it back when Save is called.
 */
#include "tests/support/game/ServerPlayers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/ClaimAchievement.h"
#include "Models/ClaimTask.h"
#include "Models/EnumNames.h"
#include "Models/FinishLevel.h"
#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "Models/FoodFestivalMakeDish.h"
#include "Models/RefillFood.h"
#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/UnlockStage.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeRestaurantItem.h"
#include "Models/UseRefillableFood.h"
#include "state/GameplayConfigsManager.h"
// The stored form of a stage item: the same JSON table as the client's progress store.
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/Configs/JsonMapping.h"
#include "tests/support/game/FoodFestivalFixture.h"

namespace M = Pelmora::Models;
namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The stages whose upgrade and task files the ServerConfigs constructor looks for. For a stage
// that is not in this list, Upgrades and Tasks return null, so its actions run without configured
// prices or rewards.
const M::Stage AllStages[] = {M::Stage::Tarvashi, M::Stage::Kababi, M::Stage::Pastry, M::Stage::Pizza};

// The second operand is 64 bits wide so that callers can pass a negated int32 amount: the negation
// of the lowest int32 does not fit an int32.
int32_t Add(int32_t a, int64_t b) { return GeneralResourcesManager::SaturatingAdd(a, b); }

// std::tolower is defined only for EOF and values an unsigned char can hold, so a plain char,
// which may be negative, is converted before the call.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Binary mode keeps the bytes as they are stored. An empty file gives an empty string, while a
// file that cannot be opened gives nullopt, so callers can tell the two apart.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives nullopt both for a file that cannot be opened and for one that does not parse, but only
// the second is reported on stderr. A stage without its own files therefore loads quietly, and
// callers fall back to an empty list or skip the stage.
template <class T> std::optional<T> ReadConfig(const fs::path& folder, const std::string& relative) {
    auto text = ReadText(folder / relative);
    if (!text) return std::nullopt;
    try {
        return JsonMapping::FromText<T>(*text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora_test_server: %s does not fit its record: %s\n", (folder / relative).c_str(), e.what());
        return std::nullopt;
    }
}

// The stored item of that name, or a new one at level 0 (the client's upgrade adds one).
M::StageItem& ItemOf(M::UnlockedStageData& data, const std::string& name) {
    // The reference returned here points into StageItems and dies when that vector grows. The
    // upgrade rows can hold it across Take and GiveXP because those change the wallet, the level
    // and the XP but not the stage items.
    if (!data.StageItems) data.StageItems.emplace();
    for (auto& item : *data.StageItems) {
        if (item.Name == name) return item;
    }
    M::StageItem item;
    item.Name = name;
    item.Level = 0;
    data.StageItems->push_back(item);
    return data.StageItems->back();
}

// The client's index of an owned level into an upgrade list: clamped to the list.
template <class List> int32_t LevelIndex(const List& upgrades, int32_t level) {
    // With three upgrades, level 7 becomes index 2 and level -1 becomes index 0. An empty list has
    // no valid index and gives -1, which callers must check before they use the result as a
    // subscript.
    if (upgrades.empty()) return -1;
    return std::clamp(level, 0, static_cast<int32_t>(upgrades.size()) - 1);
}

// Fills the optional lists that the rows dereference without a check, such as LevelsStars in
// FinishLevelRow and TasksData in ProgressRow. Lists that are already present keep their content,
// so repeated calls change nothing more.
void Normalise(M::GameplayProgress& progress) {
    if (!progress.UnlockedStagesData) progress.UnlockedStagesData.emplace();
    if (!progress.AchievementsData) progress.AchievementsData.emplace();
    for (auto& stage : *progress.UnlockedStagesData) {
        if (!stage.StageItems) stage.StageItems.emplace();
        if (!stage.LevelsStars) stage.LevelsStars.emplace();
        if (!stage.TasksData) stage.TasksData.emplace();
    }
}

// This and the two searches below return a pointer into the loaded configuration, valid as long as
// the ServerConfigs object keeps its lists. Null stands for a stage without upgrades as well as
// for an unknown name, so callers need one check for both.
const M::KitchenItem* FindEquipment(const M::UpgradesConfig* upgrades, const std::string& name) {
    if (!upgrades) return nullptr;
    for (const auto& item : upgrades->KitchenEquipment) {
        if (item.Name == name) return &item;
    }
    return nullptr;
}
const M::Food* FindFood(const M::UpgradesConfig* upgrades, const std::string& name) {
    if (!upgrades) return nullptr;
    for (const auto& item : upgrades->Food) {
        if (item.Name == name) return &item;
    }
    return nullptr;
}
const M::RestaurantItem* FindRestaurantItem(const M::UpgradesConfig* upgrades, const std::string& name) {
    if (!upgrades) return nullptr;
    for (const auto& item : upgrades->Restaurant) {
        if (item.Name == name) return &item;
    }
    return nullptr;
}

// ---- the rows: each does what the client's step did when it queued the action ----------

using Rules = PlayerRules;

// Apply selects a row by union key, and the key is what makes the static_cast to the concrete
// action type valid; the same holds for the other rows. A stage without a configuration leaves the
// player untouched.
void UnlockStageRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::UnlockStage&>(action);
    const M::StageConfig* config = rules.Configs().Stage(a.Stage);
    if (!config) return;
    if (!p.StageData(a.Stage)) {
        M::UnlockedStageData data;
        data.Stage = a.Stage;
        // A new stage starts with the full refillable stock. Its three lists are created here
        // because Normalise ran before this entry existed, and code that runs before the next
        // Normalise may dereference them.
        data.RefillableFoodRemainedCount = config->RefillableFoodInitialCount;
        data.StageItems.emplace();
        data.LevelsStars.emplace();
        data.TasksData.emplace();
        p.Progress.UnlockedStagesData->push_back(std::move(data));
    }
    Rules::Take(p, config->UnlockRequiredResources);
}

void UpgradeRestaurantItemRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action,
                              const M::FoodFestival*) {
    const auto& a = static_cast<const M::UpgradeRestaurantItem&>(action);
    M::UnlockedStageData* data = p.StageData(a.Stage);
    if (!data) return;
    const std::string name = a.RestaurantItemName.value_or("");
    // The item is fetched before the price lookup so that a first upgrade finds an entry at level
    // 0 and reads Upgrades[0].
    M::StageItem& item = ItemOf(*data, name);
    // Entry k of the list is the upgrade from level k: the one the stored level buys next.
    if (const M::RestaurantItem* config = FindRestaurantItem(rules.Configs().Upgrades(a.Stage), name);
        config && item.Level >= 0 && item.Level < static_cast<int32_t>(config->Upgrades.size())) {
        const auto& next = config->Upgrades[static_cast<size_t>(item.Level)];
        Rules::Take(p, next.RequiredResources);
        rules.GiveXP(p, next.RewardXP);
    }
    // The level moves only after the price was read, because the old level selects the entry. It
    // also rises when no entry matched, in which case nothing is charged and no XP is given.
    item.Level = Add(item.Level, 1);
}

// Here entry k describes the state at level k, unlike in the restaurant list, so the price of the
// next level is in entry k + 1. With three entries, level 0 pays Upgrades[1], level 1 pays
// Upgrades[2], and level 2 finds no further entry and pays nothing.
void UpgradeKitchenItemRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action,
                           const M::FoodFestival*) {
    const auto& a = static_cast<const M::UpgradeKitchenItem&>(action);
    M::UnlockedStageData* data = p.StageData(a.Stage);
    if (!data) return;
    const std::string name = a.KitchenItemName.value_or("");
    M::StageItem& item = ItemOf(*data, name);
    if (const M::KitchenItem* config = FindEquipment(rules.Configs().Upgrades(a.Stage), name)) {
        const int32_t l = LevelIndex(config->Upgrades, item.Level);
        if (l >= 0 && l + 1 < static_cast<int32_t>(config->Upgrades.size())) {
            const auto& next = config->Upgrades[static_cast<size_t>(l + 1)];
            // An upgrade earned with an ad skips the price but still brings the XP and the level.
            if (!a.IsUpgradedWithAd) Rules::Take(p, next.RequiredResources);
            rules.GiveXP(p, next.RewardXP);
        }
    }
    item.Level = Add(item.Level, 1);
}

// Uses the same indexing as the kitchen items: the price and XP come from the entry after the
// current one, and the level rises by one whether or not such an entry exists.
void UpgradeFoodRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::UpgradeFood&>(action);
    M::UnlockedStageData* data = p.StageData(a.Stage);
    if (!data) return;
    const std::string name = a.FoodName.value_or("");
    M::StageItem& item = ItemOf(*data, name);
    if (const M::Food* config = FindFood(rules.Configs().Upgrades(a.Stage), name)) {
        const int32_t l = LevelIndex(config->Upgrades, item.Level);
        if (l >= 0 && l + 1 < static_cast<int32_t>(config->Upgrades.size())) {
            const auto& next = config->Upgrades[static_cast<size_t>(l + 1)];
            Rules::Take(p, next.RequiredResources);
            rules.GiveXP(p, next.RewardXP);
        }
    }
    item.Level = Add(item.Level, 1);
}

void RefillFoodRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::RefillFood&>(action);
    M::UnlockedStageData* data = p.StageData(a.Stage);
    const M::StageConfig* stage = rules.Configs().Stage(a.Stage);
    // Both are needed: the player's stage data holds the remaining count and the stage
    // configuration holds the full count. If either is absent, no gems are taken and no stock
    // changes.
    if (!data || !stage) return;
    const int32_t initial = stage->RefillableFoodInitialCount;
    // The refillable food: the first whose current state has a price per portion.
    if (const M::UpgradesConfig* upgrades = rules.Configs().Upgrades(a.Stage)) {
        for (const auto& food : upgrades->Food) {
            // ItemLevel gives 0 for a food the player has never upgraded, so its first entry sets
            // the price. A food with an empty upgrade list gives -1 and is passed over.
            const int32_t l = LevelIndex(food.Upgrades, p.ItemLevel(a.Stage, food.Name));
            if (l < 0) continue;
            const int32_t perPortion = food.Upgrades[static_cast<size_t>(l)].RefillRequiredGem;
            if (perPortion <= 0) continue;
            // With a full count of 10, 3 portions left and a price of 2 gems, 7 portions are
            // missing and 14 gems are taken. A full stock costs nothing.
            const int32_t missing = initial - data->RefillableFoodRemainedCount;
            if (missing > 0) Rules::Take(p, 0, perPortion * missing);
            // The search ends at the first food with a price, even when nothing was missing; going
            // on could charge the same refill again for a second food.
            break;
        }
    }
    // Runs whatever the loop found, so the stock is also filled when the configuration names no
    // price.
    data->RefillableFoodRemainedCount = initial;
}

void SkipRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::SkipRestaurantItemUpgradeDuration&>(action);
    Rules::Take(p, 0, a.GemAmount);
}

void UseRefillableFoodRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::UseRefillableFood&>(action);
    if (M::UnlockedStageData* data = p.StageData(a.Stage)) {
        // The count stops at 0, so a use reported with an empty stock leaves it at 0 instead of
        // going negative.
        data->RefillableFoodRemainedCount = std::max(0, data->RefillableFoodRemainedCount - 1);
    }
}

void FinishLevelRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::FinishLevel&>(action);
    // Level numbers start at 1, and level n is stored at index n - 1. The lower bound keeps a zero
    // or negative number from turning into a huge size_t in the comparison and the subscript
    // below.
    if (a.GainedStars > 0 && a.LevelNumber >= 1) {
        if (M::UnlockedStageData* data = p.StageData(a.Stage)) {
            auto& stars = *data->LevelsStars;
            if (stars.size() < static_cast<size_t>(a.LevelNumber)) {
                stars.push_back(a.GainedStars);
            } else {
                // A replay can raise a stored result but not lower it: 2 stars followed by 3
                // become 3, and a later run with 1 star leaves the 3 in place.
                stars[static_cast<size_t>(a.LevelNumber - 1)] =
                    std::max(stars[static_cast<size_t>(a.LevelNumber - 1)], a.GainedStars);
            }
        }
    }
    // Money, tip and XP are credited even for a run without stars; the extra rewards need at least
    // one star.
    Rules::Give(p, Add(a.GainedMoney, a.GainedTip), 0);
    if (a.GainedStars > 0) Rules::Give(p, a.ExtraRewards);
    rules.GiveXP(p, a.GainedXP);
}

void ProgressRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::ApplyAchievementsAndTasksProgress&>(action);
    // Each change is an amount to add, not a new total: stored progress 4 with a change of 3
    // becomes 7. An id not yet stored gets a new unclaimed entry that starts at the change.
    // Changes for a stage the player does not have are dropped.
    for (const auto& change : a.TasksProgress.value_or(std::vector<M::TaskProgress>{})) {
        M::UnlockedStageData* data = p.StageData(change.Stage);
        if (!data) continue;
        auto found = std::find_if(data->TasksData->begin(), data->TasksData->end(),
                                  [&](const M::TaskData& t) { return t.TaskID == change.TaskID; });
        if (found != data->TasksData->end()) {
            found->Progress = Add(found->Progress, change.ProgressChange);
        } else {
            data->TasksData->push_back(M::TaskData{change.TaskID, change.ProgressChange, false});
        }
    }
    // Achievements belong to the player and not to a stage, so this half needs no stage lookup; it
    // otherwise merges the changes as the tasks above do.
    auto& achievements = *p.Progress.AchievementsData;
    for (const auto& change : a.AchievementsProgress.value_or(std::vector<M::AchievementProgress>{})) {
        auto found = std::find_if(achievements.begin(), achievements.end(),
                                  [&](const M::AchievementData& d) { return d.AchievementID == change.AchievementID; });
        if (found != achievements.end()) {
            found->Progress = Add(found->Progress, change.ProgressChange);
        } else {
            achievements.push_back(M::AchievementData{change.AchievementID, change.ProgressChange, false});
        }
    }
}

void ClaimAchievementRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::ClaimAchievement&>(action);
    // The claimed flag lives in the player's data and the reward in the configuration, so the two
    // are searched separately. An id found in only one of them has only that half carried out.
    for (auto& d : *p.Progress.AchievementsData) {
        if (d.AchievementID == a.AchievementID) d.IsClaimed = true;
    }
    for (const auto& config : rules.Configs().Achievements()) {
        if (config.ID != a.AchievementID) continue;
        Rules::Give(p, config.Rewards);
        rules.GiveXP(p, config.RewardXP);
        break;
    }
}

void ClaimTaskRow(const Rules& rules, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival*) {
    const auto& a = static_cast<const M::ClaimTask&>(action);
    if (M::UnlockedStageData* data = p.StageData(a.Stage)) {
        for (auto& t : *data->TasksData) {
            if (t.TaskID == a.TaskID) t.IsClaimed = true;
        }
    }
    // Task ids are looked up within the action's stage, both in the player's data and in the
    // configuration. A stage without a task file gives null here and brings no reward.
    if (const auto* tasks = rules.Configs().Tasks(a.Stage)) {
        for (const auto& config : *tasks) {
            if (config.ID != a.TaskID) continue;
            Rules::Give(p, config.Rewards);
            rules.GiveXP(p, config.RewardXP);
            break;
        }
    }
}

// Folds a missing festival and a festival without its configuration into one null result. The
// pointer refers into the festival passed in and must not outlive it.
const M::FoodFestivalConfig* FestivalConfig(const M::FoodFestival* festival) {
    return festival && festival->FoodFestivalConfig ? &*festival->FoodFestivalConfig : nullptr;
}

void MakeDishRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival* festival) {
    const auto& a = static_cast<const M::FoodFestivalMakeDish&>(action);
    const M::FoodFestivalConfig* config = FestivalConfig(festival);
    if (!config || !config->Dishes) return;
    // The starting inventory has to be in place before the materials are subtracted; otherwise a
    // player's first festival action would find no entries to reduce.
    Rules::StartFestival(p);
    for (const auto& dish : *config->Dishes) {
        if (dish.Id != a.DishID) continue;
        for (const auto& need : dish.RequiredRawMaterials.value_or(std::vector<M::FoodFestivalRawMaterialCount>{})) {
            for (auto& held : p.FestivalInventory) {
                if (held.Id == need.Id) {
                    held.Count -= need.Count;
                    break;
                }
            }
        }
        // A dish id is stored once however often the dish is made, so the list's size counts
        // distinct dishes and can be compared with the number of configured ones.
        if (std::find(p.FestivalMadeDishes.begin(), p.FestivalMadeDishes.end(), dish.Id) == p.FestivalMadeDishes.end()) {
            p.FestivalMadeDishes.push_back(dish.Id);
        }
        // The dish's reward (its reward popup), and the festival's when every dish is made.
        Rules::Give(p, dish.Rewards);
        // With three configured dishes, the one that brings the made list to three pays its own
        // reward and the completion reward in the same action.
        if (p.FestivalMadeDishes.size() == config->Dishes->size()) Rules::Give(p, config->AllDishesCompletionReward);
        break;
    }
}

void AdditionalTimeRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival* festival) {
    const auto& a = static_cast<const M::FoodFestivalGetAdditionalTimeAfterLoss&>(action);
    const M::FoodFestivalConfig* config = FestivalConfig(festival);
    if (!config || !config->AdditionalTimeAfterLossOffers) return;
    const auto& offers = *config->AdditionalTimeAfterLossOffers;
    // The index comes from the action, so it is checked against the offer list before use; an
    // index outside the list takes nothing.
    if (a.OfferIndex >= 0 && a.OfferIndex < static_cast<int32_t>(offers.size())) {
        Rules::Take(p, offers[static_cast<size_t>(a.OfferIndex)].RequiredResources);
    }
}

void FinishRunRow(const Rules&, ServerPlayer& p, const M::GameplayActionBase& action, const M::FoodFestival* festival) {
    const auto& a = static_cast<const M::FoodFestivalFinishRun&>(action);
    Rules::StartFestival(p);
    // Rewards are merged by material id: a held material grows, and a new one is appended. The
    // capacity limit below runs after this merge so that it covers both kinds.
    for (const auto& reward : a.RawMaterialRewards.value_or(std::vector<M::FoodFestivalRawMaterialCount>{})) {
        auto held = std::find_if(p.FestivalInventory.begin(), p.FestivalInventory.end(),
                                 [&](const M::FoodFestivalRawMaterialCount& h) { return h.Id == reward.Id; });
        if (held != p.FestivalInventory.end()) {
            held->Count += reward.Count;
        } else {
            p.FestivalInventory.push_back(reward);
        }
    }
    // Every entry is held to its raw material's capacity.
    if (const M::FoodFestivalConfig* config = FestivalConfig(festival); config && config->RawMaterials) {
        for (auto& held : p.FestivalInventory) {
            for (const auto& rawMaterial : *config->RawMaterials) {
                // Holding 4, winning 5 and having a capacity of 7 leaves 7. Without a festival
                // configuration, or for a material it does not list, the count stays as merged.
                if (rawMaterial.Id == held.Id) held.Count = std::min(held.Count, rawMaterial.Capacity);
            }
        }
    }
    p.FestivalHighscore = std::max(p.FestivalHighscore, a.ServedCustomers);
    Rules::Give(p, a.CoinReward, a.GemReward);
}

} // namespace

// ---- the player -------------------------------------------------------------------------

M::UnlockedStageData* ServerPlayer::StageData(M::Stage stage) {
    if (!Progress.UnlockedStagesData) return nullptr;
    for (auto& data : *Progress.UnlockedStagesData) {
        if (data.Stage == stage) return &data;
    }
    return nullptr;
}

const M::UnlockedStageData* ServerPlayer::StageData(M::Stage stage) const {
    // Reuses the search above instead of repeating it. The cast depends on that overload only
    // reading the player, so a change that made it create missing data would break this const
    // promise.
    return const_cast<ServerPlayer*>(this)->StageData(stage);
}

// An item that is not stored counts as level 0, the same level ItemOf gives a new entry, so
// reading a level does not have to create one.
int32_t ServerPlayer::ItemLevel(M::Stage stage, const std::string& name) const {
    const M::UnlockedStageData* data = StageData(stage);
    if (!data || !data->StageItems) return 0;
    for (const auto& item : *data->StageItems) {
        if (item.Name == name) return item.Level;
    }
    return 0;
}

// ---- the configuration ------------------------------------------------------------------

ServerConfigs::ServerConfigs(fs::path folder) : _folder(std::move(folder)) {
    // The configuration lists are filled here, and the lookups hand out pointers into them. Code
    // that added to these lists later could leave such pointers dangling.
    _stages = ReadConfig<std::vector<M::StageConfig>>(_folder, "stages.json").value_or(std::vector<M::StageConfig>{});
    _playerLevels =
        ReadConfig<std::vector<M::PlayerLevel>>(_folder, "playerlevels.json").value_or(std::vector<M::PlayerLevel>{});
    _achievements =
        ReadConfig<std::vector<M::Achievement>>(_folder, "achievements.json").value_or(std::vector<M::Achievement>{});
    for (M::Stage stage : AllStages) {
        const std::string name = Lower(M::EnumName(stage));
        // File names repeat the stage's lower-case name: a stage named "Pizza" reads
        // pizza/pizzaupgrades.json and pizza/pizzatasks.json. Each file is optional on its own.
        if (auto upgrades = ReadConfig<M::UpgradesConfig>(_folder, name + "/" + name + "upgrades.json")) {
            _upgrades.emplace_back(stage, std::move(*upgrades));
        }
        if (auto tasks = ReadConfig<std::vector<M::StageTask>>(_folder, name + "/" + name + "tasks.json")) {
            _tasks.emplace_back(stage, std::move(*tasks));
        }
    }
    // Only a message: the object stays usable, its lookups return null or empty lists, and new
    // players start without stages if the stage list is the missing part.
    if (_stages.empty() || _playerLevels.empty()) {
        std::fprintf(stderr, "pelmora_test_server: no stage list or player-level table in %s\n", _folder.c_str());
    }
}

fs::path ServerConfigs::PackagedFolder(const fs::path& assetsFolder) {
    const fs::path versions = assetsFolder / "AssetBundles" / "gameplayconfigs" / "assets" / "gameplayconfigs";
    std::optional<std::string> best;
    std::error_code ec;
    // The error_code overload makes a missing folder give an empty loop instead of an exception,
    // and the function then returns the parent folder itself.
    for (const auto& entry : fs::directory_iterator(versions, ec)) {
        const std::string name = entry.path().filename().string();
        // Entries whose names are not version texts are skipped before CompareVersions sees them.
        // Versions are ranked by that function and not by directory order, which is unspecified.
        if (!entry.is_directory() || !GameplayConfigsManager::IsVersionText(name)) continue;
        if (!best || GameplayConfigsManager::CompareVersions(name, *best) > 0) best = name;
    }
    return best ? versions / *best : versions;
}

const M::StageConfig* ServerConfigs::Stage(M::Stage stage) const {
    for (const auto& config : _stages) {
        if (config.Name == stage) return &config;
    }
    return nullptr;
}

const M::UpgradesConfig* ServerConfigs::Upgrades(M::Stage stage) const {
    for (const auto& [s, config] : _upgrades) {
        if (s == stage) return &config;
    }
    return nullptr;
}

const std::vector<M::StageTask>* ServerConfigs::Tasks(M::Stage stage) const {
    for (const auto& [s, tasks] : _tasks) {
        if (s == stage) return &tasks;
    }
    return nullptr;
}

// ---- the rules --------------------------------------------------------------------------

const std::vector<PlayerRules::Row>& PlayerRules::Table() {
    // The key in each entry must belong to the action type its function casts to; a mismatched
    // pair would make the static_cast undefined behaviour. The table is built once, on first use.
    static const std::vector<Row> table = {
        {M::UnlockStage::Key, "UnlockStage", UnlockStageRow},
        {M::UpgradeRestaurantItem::Key, "UpgradeRestaurantItem", UpgradeRestaurantItemRow},
        {M::UpgradeKitchenItem::Key, "UpgradeKitchenItem", UpgradeKitchenItemRow},
        {M::UpgradeFood::Key, "UpgradeFood", UpgradeFoodRow},
        {M::RefillFood::Key, "RefillFood", RefillFoodRow},
        {M::SkipRestaurantItemUpgradeDuration::Key, "SkipRestaurantItemUpgradeDuration", SkipRow},
        {M::UseRefillableFood::Key, "UseRefillableFood", UseRefillableFoodRow},
        {M::FinishLevel::Key, "FinishLevel", FinishLevelRow},
        {M::ApplyAchievementsAndTasksProgress::Key, "ApplyAchievementsAndTasksProgress", ProgressRow},
        {M::ClaimAchievement::Key, "ClaimAchievement", ClaimAchievementRow},
        {M::ClaimTask::Key, "ClaimTask", ClaimTaskRow},
        {M::FoodFestivalMakeDish::Key, "FoodFestivalMakeDish", MakeDishRow},
        {M::FoodFestivalGetAdditionalTimeAfterLoss::Key, "FoodFestivalGetAdditionalTimeAfterLoss", AdditionalTimeRow},
        {M::FoodFestivalFinishRun::Key, "FoodFestivalFinishRun", FinishRunRow},
    };
    return table;
}

ServerPlayer PlayerRules::NewPlayer(int32_t playerID, const std::string& deviceID) const {
    ServerPlayer p;
    p.PlayerID = playerID;
    p.DeviceID = deviceID;
    p.Coin = GeneralResourcesManager::StartCoins();
    p.Gem = GeneralResourcesManager::StartGems();
    p.Level = 1;
    p.XP = 0;
    // Creates the stage list that the loop below appends to and that StageData searches.
    Normalise(p.Progress);
    // A first start opens every stage that asks neither a level nor a price, in file order.
    for (const auto& config : _configs.Stages()) {
        // A price counts as present even if its amounts are zero, because only the optional itself
        // is tested. The StageData check keeps a stage listed twice from being opened twice.
        if (config.MinRequiredLevel != 0 || config.UnlockRequiredResources || p.StageData(config.Name)) continue;
        M::UnlockedStageData data;
        data.Stage = config.Name;
        data.RefillableFoodRemainedCount = config.RefillableFoodInitialCount;
        data.StageItems.emplace();
        data.LevelsStars.emplace();
        data.TasksData.emplace();
        p.Progress.UnlockedStagesData->push_back(std::move(data));
    }
    return p;
}

// Replaces the wallet, level, XP and the whole progress, but leaves the ids, the festival state
// and the owed login rewards alone. A save without progress gives empty lists.
void PlayerRules::AdoptMigratedSave(ServerPlayer& player, const M::OldPelmoraPlayerData& save) const {
    player.Coin = save.Coin;
    player.Gem = save.Gem;
    player.Level = save.Level;
    player.XP = save.XP;
    player.Progress = save.GameplayProgress.value_or(M::GameplayProgress{});
    Normalise(player.Progress);
}

bool PlayerRules::Apply(ServerPlayer& player, const M::GameplayActionBase& action, const M::FoodFestival* festival) const {
    // Must come before the row runs, since rows dereference the optional lists directly. It
    // happens on each call because the progress can be replaced between actions.
    Normalise(player.Progress);
    for (const Row& row : Table()) {
        if (row.key == action.UnionKey()) {
            row.apply(*this, player, action, festival);
            return true;
        }
    }
    // No row has this key; the caller learns it from the result, and wallet, level and XP are
    // unchanged.
    return false;
}

void PlayerRules::Credit(ServerPlayer& player, Grant, const M::GeneralResources& amount) const {
    // Every reward the server decides is credited by the client with its wallet's reward step.
    Give(player, amount.Coin, amount.Gem);
}

void PlayerRules::StartFestival(ServerPlayer& player) {
    // Makes the call repeatable: later festival actions keep the inventory, the dishes and the
    // highscore instead of resetting them to the starting values.
    if (player.HasFestivalState) return;
    player.HasFestivalState = true;
    player.FestivalInventory = FoodFestivalFixture::StartInventory();
    player.FestivalMadeDishes.clear();
    player.FestivalHighscore = FoodFestivalFixture::StartHighscore;
}

void PlayerRules::Give(ServerPlayer& p, int32_t coin, int32_t gem) {
    // Coins and gems are judged separately, and an amount below 1 is ignored, so a reward of 50
    // coins and 0 gems changes only the coins.
    if (coin >= 1) p.Coin = Add(p.Coin, coin);
    if (gem >= 1) p.Gem = Add(p.Gem, gem);
}

void PlayerRules::Give(ServerPlayer& p, const std::optional<M::GeneralResources>& reward) {
    if (reward) Give(p, reward->Coin, reward->Gem);
}

void PlayerRules::Take(ServerPlayer& p, int32_t coin, int32_t gem) {
    if (coin == 0 && gem == 0) return;
    // The amount is widened before it is negated, because negating the lowest int32 would
    // overflow.
    p.Coin = Add(p.Coin, -static_cast<int64_t>(coin));
    p.Gem = Add(p.Gem, -static_cast<int64_t>(gem));
}

void PlayerRules::Take(ServerPlayer& p, const std::optional<M::GeneralResources>& price) {
    if (price) Take(p, price->Coin, price->Gem);
}

// Adds XP and raises the player by at most one level per call. With 90 XP, a gain of 30 and a
// requirement of 100, the total is 120: the next level's rewards are paid, the level rises by one
// and 20 XP remain.
void PlayerRules::GiveXP(ServerPlayer& p, int32_t xp) const {
    const int32_t total = Add(p.XP, xp);
    const M::PlayerLevel* next = nullptr;
    const int32_t nextLevel = Add(p.Level, 1);
    for (const auto& row : _configs.PlayerLevels()) {
        if (row.Level == nextLevel) {
            next = &row;
            break;
        }
    }
    // Without a row for the next level the player is at the top of the table, and XP simply
    // accumulates.
    if (!next || total < next->RequiredXP) {
        p.XP = total;
        return;
    }
    Give(p, next->Rewards);
    p.XP = Add(total, -static_cast<int64_t>(next->RequiredXP));
    p.Level = nextLevel;
}

// ---- the file ---------------------------------------------------------------------------

namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const ServerPlayer& p) {
    Json j;
    j["PlayerID"] = p.PlayerID;
    j["DeviceID"] = p.DeviceID;
    j["Coin"] = p.Coin;
    j["Gem"] = p.Gem;
    j["Level"] = p.Level;
    j["XP"] = p.XP;
    j["GameplayProgress"] = JsonMapping::ToJson(p.Progress);
    // The festival member is written only once the festival has started. PlayerFromJson takes its
    // presence as the sign of that, so an empty object here would suppress the starting inventory
    // after a reload.
    if (p.HasFestivalState) {
        Json festival;
        festival["RawMaterialsRemainingCount"] = JsonMapping::ToJson(p.FestivalInventory);
        festival["MadeDishesIds"] = p.FestivalMadeDishes;
        festival["HighscoreServedCustomers"] = p.FestivalHighscore;
        j["FoodFestival"] = festival;
    }
    j["OwedLoginRewards"] = JsonMapping::ToJson(p.OwedLoginRewards);
    return j;
}

// A missing or null member gives the fallback, but a value of the wrong type throws, and FromText
// turns that into a PlayersFileError.
template <class T> T Member(const Json& j, const char* name, T fallback) {
    auto found = j.find(name);
    return found != j.end() && !found->is_null() ? found->get<T>() : fallback;
}

// A player of an older file may lack any member: it reads as a new player's value.
ServerPlayer PlayerFromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a player is not an object");
    ServerPlayer p;
    p.PlayerID = Member<int32_t>(j, "PlayerID", 0);
    p.DeviceID = Member<std::string>(j, "DeviceID", "");
    p.Coin = Member<int32_t>(j, "Coin", GeneralResourcesManager::StartCoins());
    p.Gem = Member<int32_t>(j, "Gem", GeneralResourcesManager::StartGems());
    p.Level = Member<int32_t>(j, "Level", 1);
    p.XP = Member<int32_t>(j, "XP", 0);
    if (auto progress = j.find("GameplayProgress"); progress != j.end() && !progress->is_null()) {
        JsonMapping::FromJson(*progress, p.Progress);
    }
    // Files may lack the progress or some of its lists, so a loaded player is completed here just
    // like a new one.
    Normalise(p.Progress);
    if (auto festival = j.find("FoodFestival"); festival != j.end() && festival->is_object()) {
        p.HasFestivalState = true;
        if (auto inventory = festival->find("RawMaterialsRemainingCount"); inventory != festival->end()) {
            JsonMapping::FromJson(*inventory, p.FestivalInventory);
        }
        p.FestivalMadeDishes = Member<std::vector<int32_t>>(*festival, "MadeDishesIds", {});
        p.FestivalHighscore = Member<int32_t>(*festival, "HighscoreServedCustomers", 0);
    }
    if (auto owed = j.find("OwedLoginRewards"); owed != j.end() && owed->is_object()) {
        JsonMapping::FromJson(*owed, p.OwedLoginRewards);
    }
    return p;
}

// write may accept only part of the text: if 4096 of 10000 bytes were taken, the next call starts
// at offset 4096. A call interrupted by a signal is repeated; any other failure ends the loop.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string PlayersFile::ToText(const std::vector<ServerPlayer>& players) {
    Json root;
    root["Players"] = Json::array();
    for (const auto& p : players) root["Players"].push_back(ToJson(p));
    return root.dump(2) + "\n";
}

std::vector<ServerPlayer> PlayersFile::FromText(const std::string& text) {
    std::vector<ServerPlayer> players;
    // The list is all or nothing: one player that cannot be read makes the whole call throw, so a
    // later Save cannot drop that player unnoticed. Parser and type errors leave as
    // PlayersFileError, the type the constructor catches.
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the file is not a JSON object");
        auto list = root.find("Players");
        if (list == root.end() || !list->is_array()) throw std::runtime_error("no \"Players\" list");
        for (const auto& j : *list) players.push_back(PlayerFromJson(j));
    } catch (const std::exception& e) {
        throw PlayersFileError(e.what());
    }
    return players;
}

PlayersFile::PlayersFile(fs::path folder) : _folder(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) throw PlayersFileError("cannot create the data folder " + _folder.string() + ": " + ec.message());
    _lockFd = ::open((_folder / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0) {
        throw PlayersFileError("cannot open " + (_folder / LockName).string() + ": " + std::strerror(errno));
    }
    // The lock is taken before the file is read, so two servers cannot load the same list and
    // overwrite each other's saves. LOCK_NB makes a second server fail at once instead of waiting.
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(_lockFd);
        // The destructor does not run when a constructor throws, so the descriptor is closed by
        // hand on each failure path from here on.
        _lockFd = -1;
        throw PlayersFileError("the data folder " + _folder.string() + " is in use by another pelmora_test_server");
    }
    // No file means a first start with an empty list. A file that exists but cannot be read must
    // stop the start, since the next Save would replace it.
    if (fs::exists(Path(), ec)) {
        auto text = ReadText(Path());
        if (!text) {
            ::close(_lockFd);
            _lockFd = -1;
            throw PlayersFileError("cannot read " + Path().string());
        }
        try {
            _players = FromText(*text);
        } catch (const PlayersFileError& e) {
            ::close(_lockFd);
            _lockFd = -1;
            throw PlayersFileError(Path().string() + " cannot be read (" + e.what() + "); move it away to start afresh");
        }
    }
}

PlayersFile::~PlayersFile() {
    // Closing the descriptor also releases the lock; the lock file itself stays in the folder.
    if (_lockFd >= 0) ::close(_lockFd);
}

// One above the highest id in use, so an empty list gives 1 and the ids 1 and 5 give 6; the gap is
// not filled.
int32_t PlayersFile::NextPlayerID() const {
    int32_t highest = 0;
    for (const auto& p : _players) highest = std::max(highest, p.PlayerID);
    return highest + 1;
}

bool PlayersFile::Save() const {
    const fs::path target = Path();
    // The temporary file sits in the same folder because rename replaces a file atomically only
    // within one file system. Until the rename, the previous players file remains complete.
    const fs::path temporary = _folder / (std::string(FileName) + ".tmp");
    const std::string text = ToText(_players);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "pelmora_test_server: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // fsync comes before the rename so that the new name cannot reach the disk ahead of the
    // content it points to.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close may change errno, so the reason for a failed write is kept for the message; a failed
    // rename reports its own errno.
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "pelmora_test_server: cannot save %s: %s\n", target.c_str(),
                     std::strerror(written ? errno : error));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace testsupport
