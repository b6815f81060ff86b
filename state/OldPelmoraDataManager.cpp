/*
 * Moves an old JSON save into the current preference store in one pass. ReadOldPelmoraDataFromFile
 * finds and reads the file, tests its version and the absence of a live player, and has Convert
 * build the complete new record in memory through the fixed id tables below. The store is touched
 * only after all of that has succeeded, so a refused save leaves both store and file as they were.
 * The same record is also written under OldDataKey, from where OldPelmoraPlayerData reads it back.
 * The helpers share no changing state: each table is built at its first use and only read
 * afterwards.
 */
#include "state/OldPelmoraDataManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/Configs/JsonMapping.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "state/SavePathUtility.h"

namespace M = Pelmora::Models;
namespace T = Tarvash::Component::PlayerData;
namespace fs = std::filesystem;

namespace {
constexpr const char* NoPathError = "Failed to found a path to save player data";
// The marks {0} and {1} here and in ParseError are filled in by Format; the messages that end in a
// colon get their detail appended instead.
constexpr const char* CustomLocationError = "Using a custom save location [{0}] instead of the default one [{1}]";
constexpr const char* ParseError = "Failed to parse player data : {0}.\n data : [{1}]";
constexpr const char* LivePlayerWarning =
    "An old save file was found, but this device already has a player; the file is left as it is: ";
constexpr const char* ConversionError = "The old save file cannot be migrated; nothing was changed: ";
constexpr const char* MigratedInfo = "The old save file was migrated: ";
constexpr const char* DeleteError = "The migrated old save file could not be deleted: ";
constexpr const char* DuplicateNameWarning = "The old save names one new item twice; the first is kept: ";
// The parse error's copy of the file is cut to this many bytes.
constexpr size_t LoggedFileBytes = 2000;
constexpr const char* PlayerIDKey = "PlayerID";
// Device-level values that are no player's data: they outlive the wipe.
constexpr const char* KeptTextKeys[] = {"zarinpal_pending_purchases", "AcceptedGooglePlayPolicy"};
// A key belongs in the array of the type it is stored with, because WipeStoreKeepingDeviceValues
// reads it and writes it back through that type's getter and setter.
constexpr const char* KeptIntKeys[] = {"Language"};
constexpr const char* KeptFloatKeys[] = {"MusicVolume", "SFXVolume"};

// Takes the template by value, so the constant stays untouched. Only the first occurrence of each
// mark is replaced, and a template without a mark simply drops that value.
std::string Format(std::string text, const std::string& first, const std::string& second) {
    auto put = [&text](const std::string& mark, const std::string& value) {
        if (auto at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    };
    put("{0}", first);
    put("{1}", second);
    return text;
}

// The transparent comparator std::less<> lets find take a literal or a string view without
// building a std::string first.
template <class V> using Table = std::map<std::string, V, std::less<>>;

// Keys are matched byte for byte with the ids in the save, so spellings such as "paintngs" have to
// stay. Several ids may share one new name ("fridge_1" and "fridge_pastry_1" both give
// "FridgeLeft"), and the number does not tell the side: "speaker_1" is the left speaker,
// "pizza_speaker_1" the right one.
const Table<std::string>& InteriorTable() {
    static const Table<std::string> table{
        {"ajilstand_pastry_1", "AjilStandRight"}, {"ajilstand_pastry_2", "AjilStandLeft"},
        {"ajilstand_pastry_3", "AjilStandMiddle"}, {"aquarium", "Aquarium"}, {"arcade_pastry", "Arcade"},
        {"baloons_pastry", "Balloon"}, {"bird", "Bird"}, {"ceilingfan", "CeilingFan"}, {"chairs", "Chairs"},
        {"columns", "Columns"}, {"couch_pastry", "Couch"}, {"fridge_1", "FridgeLeft"}, {"fridge_2", "FridgeRight"},
        {"fridge_pastry_1", "FridgeLeft"}, {"fridge_pastry_2", "FridgeRight"}, {"furniture_1", "FurnitureLeft"},
        {"furniture_2", "FurnitureRight"}, {"handwash", "Handwash"}, {"isle_and_stand_pastry", "RetailDisplay"},
        {"menustand", "MenuStand"}, {"mosquito", "MosquitoKiller"}, {"paintngs", "Picture"},
        {"pizza_chairs_1", "ChairsRight"}, {"pizza_chairs_2", "ChairsMiddle"}, {"pizza_chairs_3", "ChairsLeft"},
        {"pizza_clock", "Clock"}, {"pizza_door", "Door"}, {"pizza_lamps_1", "LampsLeft"},
        {"pizza_lamps_2", "LampsRight"}, {"pizza_plants_1", "PlantLeft"}, {"pizza_plants_2", "PlantRight"},
        {"pizza_poster", "Poster"}, {"pizza_speaker_1", "SpeakerRight"}, {"pizza_speaker_2", "SpeakerLeft"},
        {"pizza_statue", "Statue"}, {"pizza_tv", "TV"}, {"plants", "Plants"}, {"plants_kababi", "Plants"},
        {"plants_pastry_1", "Plants"}, {"poster", "Poster"}, {"poster_pastry", "Posters"},
        {"sidechair", "SideChairs"}, {"speaker_1", "SpeakerLeft"}, {"speaker_2", "SpeakerRight"},
        {"speaker_pastry_1", "SpeakerRight"}, {"speaker_pastry_2", "SpeakerLeft"}, {"speakers", "Speakers"},
        {"tv", "TV"}, {"tv_pastry", "TV"}, {"vitrin", "Vitrin"},
    };
    return table;
}

// ConvertStage treats two entries specially: it caps the level of the name "FriesPlate", and it
// renames the id "deepfryer" in the pizza stage. A change to either entry has to be carried over
// there.
const Table<std::string>& EquipmentTable() {
    static const Table<std::string> table{
        {"ash_pot", "AshPot"}, {"brazier", "Brazier"}, {"cotoncandy_maker", "CottonCandyMaker"},
        {"deepfryer", "DeepFryer"}, {"drinkfridge", "DrinkFridge"}, {"foodwarmer", "FoodWarmer"},
        {"friesplate", "FriesPlate"}, {"fryingpan", "FryingPan"}, {"furnace", "Furnace"}, {"oven", "Oven"},
        {"pizza_plate", "Plate"}, {"plates", "Plate"}, {"rice_pot", "RicePot"},
        {"roaster_cashew", "CashewRoaster"}, {"roaster_hazelnuts", "HazelnutRoaster"},
        {"roaster_pistachio", "PistachioRoaster"}, {"sandwichplate", "Plate"}, {"tray", "Tray"},
    };
    return table;
}

// "base_bread" and "bread" both become "Bread". If one stage holds both at a level worth keeping,
// AppendItem keeps the one that comes first in the save's map order.
const Table<std::string>& FoodTable() {
    static const Table<std::string> table{
        {"ajil_cashew", "Cashew"}, {"ajil_hazelnuts", "Hazelnut"}, {"ajil_pistachio", "Pistachio"}, {"ash", "Ash"},
        {"base_bread", "Bread"}, {"base_rice", "Rice"}, {"bread", "Bread"}, {"bread_round", "BreadRound"},
        {"bread_square", "BreadSquare"}, {"cake_base", "CakeBase"}, {"cake_mold", "CakeMold"},
        {"consumable_garlicbread", "GarlicBread"}, {"consumable_granada", "Granada"},
        {"consumable_salad", "Salad"}, {"cottoncandy", "CottonCandy"}, {"cupcake_mold", "CupcakeMold"},
        {"dressing_chocolate", "ChocolateWhippedCream"}, {"dressing_vanillacream", "VanillaWhippedCream"},
        {"drink_ayran", "Doogh"}, {"drink_cola", "Cola"}, {"drink_sprite", "Beer"}, {"extras_cheese", "Cheese"},
        {"extras_herbs", "Herbs"}, {"extras_lettuce", "Lettuce"}, {"extras_mushroom", "Mushroom"},
        {"extras_olives", "Olive"}, {"extras_orange", "Orange"}, {"extras_pepper", "BellPepper"},
        {"extras_pickles", "Pickles"}, {"extras_sauce", "Sauce"}, {"extras_sausage", "Pepperoni"},
        {"extras_tomato", "Tomato"}, {"fried_mushroom", "FriedMushroom"}, {"fries", "Fries"},
        {"fruit_cherry", "Cherry"}, {"fruit_kiwi", "Kiwi"}, {"fruit_strawberry", "Strawberry"},
        {"meal_beef", "KababBarg"}, {"meal_burger", "Burger"}, {"meal_tarvash", "Tarvash"},
        {"meal_groundbeef", "KababKoobideh"}, {"meal_hotdog", "HotDog"}, {"meal_jooj", "JujehKabab"},
        {"samosas", "Samosa"}, {"sauce_ketchup", "Ketchup"}, {"sauce_khardal", "WhiteSauce"},
    };
    return table;
}

// Numbers start again at 1 for each stage, so a task id means something only together with its
// stage. They do not follow the numbers inside the old id: "task_tarvashi_20_1" is 16 while
// "task_tarvashi_19_1" is 17, so the irregular ones are listed by hand.
const Table<int32_t>& TaskTable() {
    static const Table<int32_t> table = [] {
        Table<int32_t> t{
            {"task_tarvashi_1_1", 1}, {"task_tarvashi_1_2", 2}, {"task_tarvashi_1_3", 3},
            {"task_tarvashi_2_1", 4}, {"task_tarvashi_3_1", 5}, {"task_tarvashi_6_1", 6},
            {"task_tarvashi_7_1", 7}, {"task_tarvashi_8_1", 8}, {"task_tarvashi_9_1", 9},
            {"task_tarvashi_10_1", 10}, {"task_tarvashi_13_1", 11}, {"task_tarvashi_14_1", 12},
            {"task_tarvashi_15_1", 13}, {"task_tarvashi_16_1", 14}, {"task_tarvashi_17_1", 15},
            {"task_tarvashi_20_1", 16}, {"task_tarvashi_19_1", 17},
            {"task_kababi_1_1", 1}, {"task_kababi_3_1", 2}, {"task_kababi_5_1", 3}, {"task_kababi_7_1", 4},
            {"task_kababi_9_1", 5}, {"task_kababi_10_1", 6}, {"task_kababi_11_1", 7}, {"task_kababi_12_1", 8},
            {"task_kababi_13_1", 9}, {"task_kababi_14_1", 10}, {"task_kababi_15_1", 11},
            {"task_kababi_16_1", 12}, {"task_kababi_21_1", 13},
            {"task_pastry_1_1", 1}, {"task_pastry_2_1", 2}, {"task_pastry_3_1", 3}, {"task_pastry_4_1", 4},
            {"task_pastry_5_1", 5}, {"task_pastry_6_1", 6}, {"task_pastry_10_1", 7}, {"task_pastry_11_1", 8},
            {"task_pastry_13_1", 9}, {"task_pastry_15_1", 10}, {"task_pastry_16_1", 11},
            {"task_pastry_20_1", 12}, {"task_pastry_21_1", 13},
        };
        // The pizza tasks have no gaps, so they can be generated: "task_pizza_1_1" is 1 and
        // "task_pizza_16_1" is 16.
        for (int n = 1; n <= 16; ++n) {
            t.emplace("task_pizza_" + std::to_string(n) + "_1", n);
        }
        return t;
    }();
    return table;
}

// Tasks that count once: progress 1 when the old progress is above the threshold, else 0.
const Table<int32_t>& OnceOnlyTaskThresholds() {
    // The keys are old ids, as in TaskTable. A task that is not listed here keeps its own progress
    // count.
    static const Table<int32_t> table{
        {"task_tarvashi_7_1", 1}, {"task_tarvashi_8_1", 1}, {"task_tarvashi_13_1", 1}, {"task_kababi_14_1", 1},
        {"task_kababi_21_1", 1}, {"task_pastry_4_1", 1}, {"task_pastry_15_1", 1}, {"task_pastry_16_1", 1},
        {"task_pizza_4_1", 1}, {"task_pizza_10_1", 1}, {"task_pizza_11_1", 1}, {"task_pizza_14_1", 1},
        {"task_kababi_16_1", 2}, {"task_pastry_21_1", 2}, {"task_pizza_13_1", 2},
    };
    return table;
}

// Ids run on across the groups: group 1 takes 1 to 4, group 2 takes 5 to 7, and "achievment_10_3"
// ends at 36. Changing one count in numbersPerGroup therefore shifts the id of every later group.
// The spelling "achievment" is part of the key that is looked up.
const Table<int32_t>& AchievementTable() {
    static const Table<int32_t> table = [] {
        Table<int32_t> t;
        constexpr int numbersPerGroup[] = {4, 3, 4, 3, 8, 3, 4, 1, 3, 3};
        int32_t id = 1;
        for (int g = 1; g <= 10; ++g) {
            for (int n = 1; n <= numbersPerGroup[g - 1]; ++n) {
                t.emplace("achievment_" + std::to_string(g) + "_" + std::to_string(n), id++);
            }
        }
        return t;
    }();
    return table;
}

const Table<M::Stage>& StageTable() {
    static const Table<M::Stage> table{
        {"tarvashi", M::Stage::Tarvashi}, {"kababi", M::Stage::Kababi},
        {"pastry", M::Stage::Pastry}, {"pizza", M::Stage::Pizza}};
    return table;
}

// An unknown id throws, which makes the caller give up the whole migration instead of losing one
// entry silently. The returned reference points into a static table and so stays valid; `what`
// serves only the message.
template <class V> const V& Lookup(const Table<V>& table, const std::string& id, const char* what) {
    auto it = table.find(id);
    if (it == table.end()) {
        throw std::runtime_error(std::string("no ") + what + " is known as \"" + id + "\"");
    }
    return it->second;
}

// The stars in the order of the levels: level n at index n-1. Keys are level numbers;
// the text order ("1", "10", "2") would scramble every player past level 9. Keys that are
// not all whole numbers keep the text order.
std::vector<int32_t> StarsByLevel(const std::map<std::string, int32_t>& levelStars) {
    std::vector<std::pair<long long, int32_t>> numbered;
    for (const auto& [key, stars] : levelStars) {
        long long number = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        // A key counts as a number only if from_chars consumes all of it: "12a", an empty key or a
        // value too large for long long fails. One such key is enough to give up the numeric order
        // for the whole stage, since numbers and other texts have no common order.
        if (error != std::errc{} || end != key.data() + key.size()) {
            std::vector<int32_t> byText;
            for (const auto& entry : levelStars) {
                byText.push_back(entry.second);
            }
            return byText;
        }
        numbered.emplace_back(number, stars);
    }
    // The map yields "1", "10", "2"; sorting by number gives 1, 2, 10. Being stable, the sort
    // leaves keys of equal value, such as "01" and "1", in their text order, so the result does
    // not vary between runs.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> stars;
    for (const auto& entry : numbered) {
        stars.push_back(entry.second);
    }
    return stars;
}

// The item must have its Name set, since it is dereferenced here. The caller passes the same
// `names` for all items of a stage, so a name is unique across interior, equipment and food
// together, and the first one added wins.
void AppendItem(std::vector<M::StageItem>& items, std::set<std::string>& names, M::StageItem item) {
    if (!names.insert(*item.Name).second) {
        engine::Log::Warning(std::string(DuplicateNameWarning) + *item.Name);
        return;
    }
    items.push_back(std::move(item));
}

// Converts one unlocked stage. In each loop the id is looked up before the progress is tested, so
// an unknown id throws even for an entry that would have been skipped. The loops run interior,
// equipment, food, and that order decides which item survives when two get the same name.
M::UnlockedStageData ConvertStage(const T::Stage& old) {
    M::UnlockedStageData stage;
    stage.Stage = Lookup(StageTable(), old.Id, "stage");
    // A fixed start value for every migrated stage; nothing is read from the old save for it.
    stage.RefillableFoodRemainedCount = 6;
    stage.LevelsStars = StarsByLevel(old.LevelStars);
    std::vector<M::StageItem> items;
    std::set<std::string> names;
    // Taken once, so all interior items of the stage carry the same upgrade time. Equipment and
    // food get none.
    const std::string now = GameplayProgressManager::ToDateTimeText(engine::Clock::UtcNow());
    for (const auto& [key, upgradable] : old.InteriorUpgradables) {
        const std::string& name = Lookup(InteriorTable(), upgradable.Id, "restaurant item");
        // Interior progress is taken over unchanged as the level, starting at 1. Equipment and
        // food below are shifted down by one.
        if (upgradable.Progress >= 1) {
            M::StageItem item;
            item.Name = name;
            item.Level = upgradable.Progress;
            item.UpgradeTimeString = now;
            AppendItem(items, names, std::move(item));
        }
    }
    for (const auto& [key, upgradable] : old.EquipmentUpgradables) {
        std::string name = Lookup(EquipmentTable(), upgradable.Id, "kitchen equipment");
        // Old equipment progress is one above the new level: progress 1 gives level 0 and is left
        // out, progress 2 gives level 1.
        int32_t level = upgradable.Progress - 1;
        if (upgradable.Progress < 1 || level < 1) {
            continue;
        }
        // The new fries plate stops at level 2, so an old progress of 4, which gives level 3, is
        // stored as 2.
        if (name == "FriesPlate") {
            level = std::min(level, 2);
        }
        // The same old id stands for another appliance in the pizza stage. The test uses the old
        // id, and the rename comes before AppendItem so that the duplicate check sees the final
        // name.
        if (stage.Stage == M::Stage::Pizza && upgradable.Id == "deepfryer") {
            name = "MushroomFryer";
        }
        M::StageItem item;
        item.Name = name;
        item.Level = level;
        AppendItem(items, names, std::move(item));
    }
    for (const auto& [key, upgradable] : old.FoodUpgradables) {
        const std::string& name = Lookup(FoodTable(), upgradable.Id, "food");
        // The same shift as for equipment: progress 1 is skipped, and progress 2 becomes level 1.
        if (upgradable.Progress < 2) {
            continue;
        }
        M::StageItem item;
        item.Name = name;
        item.Level = upgradable.Progress - 1;
        AppendItem(items, names, std::move(item));
    }
    std::vector<M::TaskData> tasks;
    for (const auto& [key, task] : old.Tasks) {
        int32_t id = Lookup(TaskTable(), task.Id, "task");
        int32_t progress = task.Progress;
        if (auto once = OnceOnlyTaskThresholds().find(task.Id); once != OnceOnlyTaskThresholds().end()) {
            // With threshold 1, an old progress of 1 becomes 0 and is dropped by the next test,
            // while 2 becomes 1. With threshold 2, as for "task_kababi_16_1", it takes an old
            // progress of 3 to reach 1.
            progress = task.Progress > once->second ? 1 : 0;
        }
        if (progress < 1) {
            continue;
        }
        M::TaskData data;
        data.TaskID = id;
        data.Progress = progress;
        data.IsClaimed = task.Claimed;
        tasks.push_back(data);
    }
    // The player level at which the old stage was opened, kept for the server.
    M::StageItem unlockLevel;
    // Added without AppendItem, which is possible because no table yields the name "UnlockLevel".
    // It is present in every converted stage, even in one without any upgraded item.
    unlockLevel.Name = "UnlockLevel";
    unlockLevel.Level = old.openedAtLvl;
    items.push_back(std::move(unlockLevel));
    stage.StageItems = std::move(items);
    stage.TasksData = std::move(tasks);
    return stage;
}

std::string CreatedAtText(int64_t unixSeconds) {
    using namespace std::chrono;
    // Years 1 to 9999 only, as the date-time type of the older version allowed.
    constexpr int64_t first = -62135596800LL;  // 0001-01-01T00:00:00Z
    constexpr int64_t last = 253402300799LL;   // 9999-12-31T23:59:59Z
    // Both bounds are inclusive, and the raw seconds are tested before a time point is made from
    // them. A value outside them throws, and so refuses the whole migration.
    if (unixSeconds < first || unixSeconds > last) {
        throw std::runtime_error("\"createdAt\" of the old save is no date: " + std::to_string(unixSeconds));
    }
    return GameplayProgressManager::ToDateTimeText(engine::Clock::TimePoint{seconds{unixSeconds}});
}

// A single trace is enough: a level, a player id, stored progress or any gameplay action. All of
// these would be lost in the wipe, so each of them has to block the migration.
bool HasPlayerState() {
    return PlayerPrefsManager::HasKey(LevelUpManager::LevelKey) || PlayerPrefsManager::HasKey(PlayerIDKey) ||
           PlayerPrefsManager::HasKey(GameplayProgressManager::PreferenceKey) ||
           GameplayActionsManager::HasAnyGameplayActions();
}

// Returns none only after logging the reason, so the caller can simply return. An empty file is no
// failure here: it gives an empty text, which is left to the JSON parser.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (error) {
        engine::Log::Error(std::string(ConversionError) + "its size cannot be read: " + error.message());
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so the file's size never asks for more memory than
    // MaxFileBytes.
    if (size > OldPelmoraDataManager::MaxFileBytes) {
        engine::Log::Error(std::string(ConversionError) + "the file is larger than " +
                           std::to_string(OldPelmoraDataManager::MaxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(std::string(ConversionError) + "the file cannot be opened");
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to what was really read. If the file shrank after its size was taken, the
    // rest of the buffer would still be zero bytes and would reach the parser as content.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The wipe of the store, keeping the device-level values.
void WipeStoreKeepingDeviceValues() {
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
    for (const char* key : KeptTextKeys) {
        // The HasKey test keeps an absent key absent; without it the getter's default would be
        // written back as if it had been set.
        if (engine::PlayerPrefs::HasKey(key)) texts.emplace_back(key, engine::PlayerPrefs::GetString(key));
    }
    for (const char* key : KeptIntKeys) {
        if (engine::PlayerPrefs::HasKey(key)) ints.emplace_back(key, engine::PlayerPrefs::GetInt(key));
    }
    for (const char* key : KeptFloatKeys) {
        if (engine::PlayerPrefs::HasKey(key)) floats.emplace_back(key, engine::PlayerPrefs::GetFloat(key));
    }
    engine::PlayerPrefs::DeleteAll();
    for (const auto& [key, value] : texts) engine::PlayerPrefs::SetString(key, value);
    for (const auto& [key, value] : ints) engine::PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : floats) engine::PlayerPrefs::SetFloat(key, value);
}
} // namespace

// Builds the new record without touching the store. Anything it throws ends the migration in
// ReadOldPelmoraDataFromFile, where it is logged.
M::OldPelmoraPlayerData OldPelmoraDataManager::Convert(const T::Player& player) {
    M::OldPelmoraPlayerData data;
    data.Coin = player.Gold;
    data.Gem = player.Gem;
    // The old level is one lower than the new one: an old level of 4 becomes 5.
    data.Level = GeneralResourcesManager::SaturatingAdd(player.Level, 1);
    data.XP = player.Xp;
    data.FirstVersion = player.firstVersion;
    data.CreatedAtDateTimeString = CreatedAtText(player.createdAt);
    M::GameplayProgress progress;
    std::vector<M::UnlockedStageData> stages;
    std::set<M::Stage> seen;
    for (const auto& [key, stage] : player.Stages) {
        // Skipped before the conversion, so an unknown id inside a locked stage does not refuse
        // the save.
        if (!stage.Unlocked) {
            continue;
        }
        M::UnlockedStageData converted = ConvertStage(stage);
        // The stage comes from its Id, not from its map key, so two entries can name the same one.
        // Unlike a duplicate item, which is dropped with a warning, this throws: there is no
        // telling which progress is the right one.
        if (!seen.insert(converted.Stage).second) {
            throw std::runtime_error("the old save holds the stage \"" + stage.Id + "\" twice");
        }
        stages.push_back(std::move(converted));
    }
    std::vector<M::AchievementData> achievements;
    for (const auto& [key, achievement] : player.Achievements) {
        auto it = AchievementTable().find(achievement.Id);
        // Achievements are looked up without Lookup on purpose of a milder rule: an unknown id is
        // passed over here, while an unknown stage, item or task throws.
        if (it == AchievementTable().end() || achievement.Progress <= 0) {
            continue;
        }
        M::AchievementData converted;
        converted.AchievementID = it->second;
        converted.Progress = achievement.Progress;
        converted.IsClaimed = achievement.Claimed;
        achievements.push_back(converted);
    }
    progress.UnlockedStagesData = std::move(stages);
    progress.AchievementsData = std::move(achievements);
    data.GameplayProgress = std::move(progress);
    return data;
}

std::optional<M::OldPelmoraPlayerData> OldPelmoraDataManager::OldPelmoraPlayerData() {
    try {
        return PlayerPrefsManager::GetJson<M::OldPelmoraPlayerData>(OldDataKey);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The stored old save record cannot be read: ") + e.what());
        return std::nullopt;
    }
}

// Each early return leaves store and file unchanged. The order of the tests also decides what is
// logged: a missing file and another version end silently, and the live player warning appears
// only for a file of the accepted version.
void OldPelmoraDataManager::ReadOldPelmoraDataFromFile() {
    auto found = SavePathUtility::FindFile(FileName);
    if (!found) {
        engine::Log::Error(NoPathError);
        return;
    }
    std::string defaultPath = (fs::path(engine::Application::persistentDataPath()) / FileName).string();
    // Only reported, although at error level; the migration goes on with the file that was found.
    if (*found != defaultPath) {
        engine::Log::Error(Format(CustomLocationError, *found, defaultPath));
    }
    std::error_code error;
    // FindFile may return a path where no file exists, which is the normal case at most starts.
    // The overload with an error code reports a missing file as false instead of throwing.
    if (!fs::is_regular_file(*found, error)) {
        return;
    }
    auto text = ReadWholeFile(*found);
    if (!text) {
        return;
    }
    JsonMapping::Json json;
    try {
        json = JsonMapping::Parse(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(Format(ParseError, e.what(), text->substr(0, LoggedFileBytes)));
        return;
    }
    // Anything but an object is mapped to end(), so the next test covers a wrong top-level type
    // and a missing member alike.
    auto version = json.is_object() ? json.find("Version") : json.end();
    // The comparison with end() has to come first, because the iterator must not be dereferenced
    // otherwise. The version must be a JSON integer: the text "10018" or the number 10018.0 does
    // not match.
    if (version == json.end() || !version->is_number_integer() || version->get<int64_t>() != AcceptedVersion) {
        return;
    }
    if (HasPlayerState()) {
        engine::Log::Warning(std::string(LivePlayerWarning) + *found);
        return;
    }
    M::OldPelmoraPlayerData converted;
    try {
        auto player = json.find("Player");
        if (player == json.end()) {
            // Thrown rather than logged here, so that a missing member ends in the same handler as
            // a bad record or an unknown id.
            throw std::runtime_error("the old save lacks \"Player\"");
        }
        T::Player old;
        old.FromJson(*player);
        converted = Convert(old);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ConversionError) + e.what());
        return;
    }
    {
        // One commit: a kill leaves either the old file untouched and no state, or the
        // migrated state with its "OldData" copy.
        engine::PlayerPrefsBatch batch;
        // Has to come first, since it deletes everything that the calls below write.
        WipeStoreKeepingDeviceValues();
        GeneralResourcesManager::Initialize(converted.Coin, converted.Gem);
        LevelUpManager::Initialize(converted.Level, converted.XP);
        GameplayProgressManager::Initialize(*converted.GameplayProgress);
        PlayerPrefsManager::SetJson(OldDataKey, converted);
    }
    // With an error code a failed removal does not throw, and `error` is cleared on success. A
    // file that has already vanished counts as success.
    fs::remove(*found, error);
    if (error) {
        // The next start finds a player and leaves the file alone.
        engine::Log::Error(std::string(DeleteError) + error.message());
    }
    // Reached even when the deletion failed, because the new state is committed by then.
    engine::Log::Info(std::string(MigratedInfo) + *found);
}
