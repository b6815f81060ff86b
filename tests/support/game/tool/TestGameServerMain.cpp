// pelmora_test_server: the scripted game server as a program, for running `pelmora`
// against it by hand. It listens on 127.0.0.1 (a port the system chooses, printed at
// start), answers every connection's requests with valid replies (a login that accepts
// the player with every ad placement open, accepted batches, pings, reconnects, the
// menu's data with its shop packs, the answers to watched ads, and purchases, every one
// confirmed) and prints each frame it receives. It keeps one player's wallet and level
// as the packaged configuration says (argument: its folder, by default the one in the
// source tree), so that the totals of an accepted batch agree with what the client did.
// With PELMORA_TEST_SERVER_FESTIVAL=1 it also holds a food festival on the Tarvashi stage
// (ending three days after the login's server time), serves its pictures over HTTP itself
// and keeps the player's festival inventory as the festival's actions change it.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "Models/AuthenticateResponse.h"
#include "Models/ChangeAvatarRequest.h"
#include "Models/ChangeAvatarResponse.h"
#include "Models/ChangeUsernameRequest.h"
#include "Models/ChangeUsernameResponse.h"
#include "Models/ClaimAchievement.h"
#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetFollowSocialMediaRewardResponse.h"
#include "Models/GetLeaderboardsRequest.h"
#include "Models/GetLeaderboardsResponse.h"
#include "Models/GetRewardCodeRewardRequest.h"
#include "Models/GetRewardCodeRewardResponse.h"
#include "Models/ClaimTask.h"
#include "Models/EnumNames.h"
#include "Models/FinishLevel.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/RefillFood.h"
#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/UnlockStage.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeRestaurantItem.h"
#include "Models/UseRefillableFood.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/FinalizePurchaseRequest.h"
#include "Models/FinalizePurchaseResponse.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/GoogleSignInResponse.h"
#include "Models/RecoverAccountResponse.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "Models/WatchAdRequest.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectResponse.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "Models/FoodFestivalMakeDish.h"
#include "Models/GetFoodFestivalDataRequest.h"
#include "Models/GetFoodFestivalDataResponse.h"
#include "tests/support/game/FoodFestivalFixture.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {
// Set by the signal handlers and polled by the loop in main. It is atomic because a handler may
// interrupt main at any point, and the loop must see the change.
std::atomic<bool> stop{false};
// A relative path, so the default works only when the program is started from the root of the
// source tree. main may replace it before the server exists; ReadConfig then reads it without a
// lock, so it must not change later.
std::string configsFolder = "assets/AssetBundles/gameplayconfigs/assets/gameplayconfigs/1.0.0";

// Opens and parses the file anew on each call, with nothing cached, so an edited configuration
// counts from the next action on. A missing or malformed file gives an empty array: loops over it
// do nothing, while calling value() on it throws, which Answer catches for that one action.
nlohmann::json ReadConfig(const std::string& relative) {
    std::ifstream in(configsFolder + "/" + relative);
    if (!in) return nlohmann::json::array();
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception&) {
        return nlohmann::json::array();
    }
}

// Used for configuration paths, where a stage named "Abc" is looked up in "abc/abcupgrades.json",
// and for comparing SKUs without regard to case. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One player as the server believes it, changed by the accepted actions.
struct Player {
    // `xp` is the progress within the current level, not a lifetime total, because GiveXP
    // subtracts what each level costs.
    int coin = 0, gem = 0, level = 1, xp = 0;
    // Kitchen items, foods and restaurant items share this map, so a name must be distinct within
    // its stage. An entry springs up at 0 on first access.
    std::map<std::string, int> itemLevels;  // "Stage/Item"
    // Set by unlocking, lowered by each use, and put back to the stage's initial count by a
    // refill, whose price depends on how much is missing.
    std::map<std::string, int> refillLeft;  // by stage

    // A price that is absent arrives as a null value and costs nothing, as does a missing "coin"
    // or "gem" key. There is no check of the balance, because batches are always accepted.
    void Pay(const nlohmann::json& price) {
        if (!price.is_object()) return;
        coin -= price.value("coin", 0);
        gem -= price.value("gem", 0);
    }
    void Give(const nlohmann::json& reward) {
        if (!reward.is_object()) return;
        coin += reward.value("coin", 0);
        gem += reward.value("gem", 0);
    }
    // At most one level-up per gain, as the client does.
    void GiveXP(int amount) {
        // Without this guard a gain of 0 could still trigger a level-up from XP left over by an
        // earlier gain.
        if (amount <= 0) return;
        xp += amount;
        for (const auto& row : ReadConfig("playerlevels.json")) {
            // Looks for the row of the next level. At level 1 with 90 XP, a gain of 30 makes 120;
            // if the row for level 2 requires 100, the player reaches level 2 with 20 XP left.
            if (row.value("level", 0) == level + 1 && xp >= row.value("requiredXP", 0)) {
                xp -= row.value("requiredXP", 0);
                ++level;
                Give(row.value("rewards", nlohmann::json()));
                // The break is what holds the gain to one level: after ++level the following row
                // could match as well and be paid in the same pass.
                break;
            }
        }
    }
    // Returns a copy of the first match, since the list is often a temporary, or null when there
    // is none. Calling value() on that null throws, so an UnlockStage for an unknown stage stops
    // before it changes the wallet or the refill count.
    static nlohmann::json Find(const nlohmann::json& list, const std::string& key, const std::string& value) {
        for (const auto& item : list) {
            if (item.is_object() && item.value(key, std::string()) == value) return item;
        }
        return nlohmann::json();
    }
    // `kind` is the top-level key of the stage's upgrades file: "kitchenEquipment", "food" or
    // "restaurant". An unknown item gives an empty array, so that the callers' range checks fail
    // and nothing is charged.
    static nlohmann::json Upgrades(const std::string& stage, const char* kind, const std::string& name) {
        const std::string lower = Lower(stage);
        const auto item = Find(ReadConfig(lower + "/" + lower + "upgrades.json").value(kind, nlohmann::json::array()), "name", name);
        return item.is_object() ? item.value("upgrades", nlohmann::json::array()) : nlohmann::json::array();
    }
    // Tries the action's type branch by branch and runs at most one; a type without a branch
    // leaves the player unchanged. The caller must hold playerLock. An exception from the
    // configuration leaves this method and is handled by Answer.
    void Apply(const Pelmora::Models::GameplayActionBase& action) {
        using namespace Pelmora::Models;
        if (auto* a = action.As<UnlockStage>()) {
            const auto stage = Find(ReadConfig("stages.json"), "name", EnumName(a->Stage));
            Pay(stage.value("unlockRequiredResources", nlohmann::json()));
            // Comes after Pay and the lookup, so a stage that is not in stages.json never gets a
            // refill count.
            refillLeft[EnumName(a->Stage)] = stage.value("refillableFoodInitialCount", 0);
        } else if (auto* k = action.As<UpgradeKitchenItem>()) {
            const std::string name = k->KitchenItemName.value_or("");
            // The reference stays valid while the files are read, as std::map does not move its
            // elements.
            int& l = itemLevels[EnumName(k->Stage) + "/" + name];
            const auto ups = Upgrades(EnumName(k->Stage), "kitchenEquipment", name);
            // Row 0 is the state the item starts in, so going from level l to l + 1 is priced by
            // row l + 1. With 4 rows and l = 0, row 1 is charged; with l = 3, the check 4 < 4
            // fails and nothing is charged.
            if (l + 1 < static_cast<int>(ups.size())) {
                // An upgrade earned by watching an ad is free but still brings its XP.
                if (!k->IsUpgradedWithAd) Pay(ups[static_cast<size_t>(l + 1)].value("requiredResources", nlohmann::json()));
                GiveXP(ups[static_cast<size_t>(l + 1)].value("rewardXP", 0));
            }
            // The level rises even when no row describes it, because the client's action counts as
            // accepted.
            ++l;
        } else if (auto* f = action.As<UpgradeFood>()) {
            const std::string name = f->FoodName.value_or("");
            // Foods follow the same row rule as kitchen items, with row 0 as the base state, but
            // have no free path by ad.
            int& l = itemLevels[EnumName(f->Stage) + "/" + name];
            const auto ups = Upgrades(EnumName(f->Stage), "food", name);
            if (l + 1 < static_cast<int>(ups.size())) {
                Pay(ups[static_cast<size_t>(l + 1)].value("requiredResources", nlohmann::json()));
                GiveXP(ups[static_cast<size_t>(l + 1)].value("rewardXP", 0));
            }
            ++l;
        } else if (auto* r = action.As<UpgradeRestaurantItem>()) {
            const std::string name = r->RestaurantItemName.value_or("");
            int& l = itemLevels[EnumName(r->Stage) + "/" + name];
            const auto ups = Upgrades(EnumName(r->Stage), "restaurant", name);
            // Restaurant items have no base row: row 0 is already the first purchase, so level l
            // is priced by row l and not l + 1. Using the other branches' offset here would skip
            // the first price.
            if (l < static_cast<int>(ups.size())) {
                Pay(ups[static_cast<size_t>(l)].value("requiredResources", nlohmann::json()));
                GiveXP(ups[static_cast<size_t>(l)].value("rewardXP", 0));
            }
            ++l;
        } else if (auto* skip = action.As<SkipRestaurantItemUpgradeDuration>()) {
            // The amount is taken from the action itself, as the client worked it out, and not
            // recomputed from the configuration.
            gem -= skip->GemAmount;
        } else if (auto* use = action.As<UseRefillableFood>()) {
            --refillLeft[EnumName(use->Stage)];
        } else if (auto* refill = action.As<RefillFood>()) {
            // The refillable food is the one whose base state has a refill price.
            const std::string stage = EnumName(refill->Stage);
            const std::string lower = Lower(stage);
            // The full count that a refill restores. An unknown stage makes value() throw here,
            // before any gems are taken.
            const auto initial = Find(ReadConfig("stages.json"), "name", stage).value("refillableFoodInitialCount", 0);
            for (const auto& food : ReadConfig(lower + "/" + lower + "upgrades.json").value("food", nlohmann::json::array())) {
                const auto& ups = food.value("upgrades", nlohmann::json::array());
                // Foods without a positive refill price in row 0 are not refillable and are passed
                // over; testing for empty first keeps ups[0] valid.
                if (ups.empty() || ups[0].value("refillRequiredGem", 0) <= 0) continue;
                // The price follows the food's current level, held to the last row because
                // UpgradeFood lets the level climb past the table. With 3 rows and level 5, row 2
                // is used.
                const int l = std::min(itemLevels[stage + "/" + food.value("name", std::string())], static_cast<int>(ups.size()) - 1);
                // Charged per missing portion: with an initial count of 10, 4 left and a price of
                // 3, the refill costs 3 * 6 = 18 gems. The max keeps a count above the initial one
                // from giving gems back.
                gem -= ups[static_cast<size_t>(l)].value("refillRequiredGem", 0) * std::max(0, initial - refillLeft[stage]);
            }
            // Must follow the loop, which needs the old count to work out the price.
            refillLeft[stage] = initial;
        } else if (auto* finish = action.As<FinishLevel>()) {
            // The earnings come from the action as reported, so no configuration is read for them;
            // only the level-up check in GiveXP reads a file.
            coin += finish->GainedMoney + finish->GainedTip;
            if (finish->ExtraRewards) {
                coin += finish->ExtraRewards->Coin;
                gem += finish->ExtraRewards->Gem;
            }
            GiveXP(finish->GainedXP);
        } else if (auto* task = action.As<ClaimTask>()) {
            const std::string lower = Lower(EnumName(task->Stage));
            // Task ids are looked up in the file of the task's own stage, whereas achievements
            // have one list for the whole game. An id that is not found gives nothing.
            for (const auto& t : ReadConfig(lower + "/" + lower + "tasks.json")) {
                if (t.value("id", -1) == task->TaskID) {
                    Give(t.value("rewards", nlohmann::json()));
                    GiveXP(t.value("rewardXP", 0));
                }
            }
        } else if (auto* claim = action.As<ClaimAchievement>()) {
            for (const auto& t : ReadConfig("achievements.json")) {
                if (t.value("id", -1) == claim->AchievementID) {
                    Give(t.value("rewards", nlohmann::json()));
                    GiveXP(t.value("rewardXP", 0));
                }
            }
        }
    }
};
// Guards `player` and the festival state below. The lock is taken in Answer, and the helpers that
// touch this state expect it to be held already; they must not lock it themselves, as std::mutex
// is not recursive.
std::mutex playerLock;
Player player;

// ---- the food festival (PELMORA_TEST_SERVER_FESTIVAL=1) --------------------------------

constexpr const char* FestivalEnd = "2026,1,4,12,0,0";  // three days after the login's server time
// Empty means that no festival is held. It must be filled in before the server starts, because
// after that it is read from the answers.
std::optional<Pelmora::Models::FoodFestival> festival;   // set once at start, read only afterwards
// The player's festival state, under playerLock.
std::map<int32_t, int32_t> festivalInventory;
// Holds each dish at most once, which is what lets its size be compared with the number of dishes
// in the configuration.
std::vector<int32_t> festivalMadeDishes;
int32_t festivalHighscore = 0;

// Valid only while `festival` is set and has a configuration, so callers check `festival` first.
const Pelmora::Models::FoodFestivalConfig& FestivalConfig() { return *festival->FoodFestivalConfig; }

// The festival's actions, as the client applies them; false for any other action.
bool ApplyFestivalAction(const Pelmora::Models::GameplayActionBase& action) {
    using namespace Pelmora::Models;
    // With no festival on, the action goes on to Player::Apply, which has no branch for festival
    // actions and ignores them.
    if (!festival) return false;
    if (auto* made = action.As<FoodFestivalMakeDish>()) {
        for (const auto& dish : *FestivalConfig().Dishes) {
            if (dish.Id != made->DishID) continue;
            // A dish already made is neither paid for nor rewarded again, so repeating the action
            // changes nothing.
            if (std::find(festivalMadeDishes.begin(), festivalMadeDishes.end(), dish.Id) != festivalMadeDishes.end()) break;
            for (const auto& need : dish.RequiredRawMaterials.value_or(std::vector<FoodFestivalRawMaterialCount>{})) {
                // The count stops at zero: holding 2 where 3 are needed leaves 0.
                festivalInventory[need.Id] = std::max(0, festivalInventory[need.Id] - need.Count);
            }
            festivalMadeDishes.push_back(dish.Id);
            const GeneralResources rewards = dish.Rewards.value_or(GeneralResources{});
            player.coin += rewards.Coin;
            player.gem += rewards.Gem;
            // Checked after the dish is added, so the bonus for the whole menu comes with the last
            // missing dish, on top of that dish's own reward. Repeats leave the loop earlier and
            // cannot reach it.
            if (festivalMadeDishes.size() == FestivalConfig().Dishes->size()) {
                const GeneralResources all = FestivalConfig().AllDishesCompletionReward.value_or(GeneralResources{});
                player.coin += all.Coin;
                player.gem += all.Gem;
            }
        }
        return true;
    }
    if (auto* extra = action.As<FoodFestivalGetAdditionalTimeAfterLoss>()) {
        const auto& offers = *FestivalConfig().AdditionalTimeAfterLossOffers;
        // The index comes from the client, so it is checked before it is used. One out of range
        // costs nothing, yet the action still counts as handled.
        if (extra->OfferIndex >= 0 && extra->OfferIndex < static_cast<int32_t>(offers.size())) {
            const GeneralResources price =
                offers[static_cast<size_t>(extra->OfferIndex)].RequiredResources.value_or(GeneralResources{});
            player.coin -= price.Coin;
            player.gem -= price.Gem;
        }
        return true;
    }
    if (auto* run = action.As<FoodFestivalFinishRun>()) {
        for (const auto& reward : run->RawMaterialRewards.value_or(std::vector<FoodFestivalRawMaterialCount>{})) {
            // Stays 0 for a raw material the configuration does not list, so the min below leaves
            // none of it in the inventory.
            int32_t capacity = 0;
            for (const auto& rawMaterial : *FestivalConfig().RawMaterials) {
                if (rawMaterial.Id == reward.Id) capacity = rawMaterial.Capacity;
            }
            // What exceeds the capacity is lost: with a capacity of 10, 8 held and 5 gained, the
            // count becomes 10.
            festivalInventory[reward.Id] = std::min(capacity, festivalInventory[reward.Id] + reward.Count);
        }
        player.coin += run->CoinReward;
        player.gem += run->GemReward;
        // The high score is the largest number of customers served in a single run, not a sum over
        // runs.
        festivalHighscore = std::max(festivalHighscore, run->ServedCustomers);
        return true;
    }
    return false;
}

// Builds a snapshot of the festival state; the caller holds playerLock so that inventory, dishes
// and high score belong together.
Pelmora::Models::GetFoodFestivalDataResponse FestivalAnswer() {
    using namespace Pelmora::Models;
    GetFoodFestivalDataResponse r;
    // Without a festival the reply goes out with its default values.
    if (!festival) return r;
    r.IsEventActive = true;
    r.FoodFestival = festival;
    // The list is created even when nothing is held, so the client gets an empty list and not an
    // absent one.
    auto& inventory = r.RawMaterialsRemainingCount.emplace();
    for (const auto& [id, count] : festivalInventory) inventory.push_back({id, count});
    r.MadeDishesIds = festivalMadeDishes;
    r.HighscoreServedCustomers = festivalHighscore;
    return r;
}

// The menu's rewards and social corner: with PELMORA_TEST_SERVER_REWARDS=1 the login brings a
// welcome-back reward, the third day of the daily calendar, the leaderboard and the three
// social buttons with follow rewards (and the session's first menu data the leaderboard's
// reward of yesterday's third place).
void AddMenuRewards(Pelmora::Models::PlayerData& data) {
    using namespace Pelmora::Models;
    const char* on = std::getenv("PELMORA_TEST_SERVER_REWARDS");
    if (!on || std::string(on) != "1") return;
    // Reuses the group that the login has already filled with its ad settings; a plain emplace
    // would discard them.
    auto& split = data.SplitGroup ? *data.SplitGroup : data.SplitGroup.emplace();
    auto& daily = split.DailyRewardConfig.emplace();
    daily.IsActive = true;
    daily.Rewards = std::vector<GeneralResources>{{100, 0}, {150, 0}, {200, 0}, {0, 5}, {300, 0}, {400, 2}, {0, 10}};
    // Counts from zero, so 2 selects the third reward in the list above, 200 coins.
    data.WonDailyRewardIndex = 2;
    data.WelcomeBackReward = WelcomeBackReward{250, 3};
    auto& board = split.LeaderboardConfig.emplace();
    board.IsActive = true;
    board.DailyLeaderboardTopRanksRewards = std::vector<GeneralResources>{{500, 10}, {300, 5}, {100, 2}};
    auto& social = split.SocialMediaConfigs.emplace();
    social.Instagram = SocialMediaConfig{true, true, 5};
    social.Telegram = SocialMediaConfig{true, true, 5};
    social.Twitter = SocialMediaConfig{true, false, 0};
}

// A fixed table that does not follow the player's progress, so it needs no lock.
Pelmora::Models::GetLeaderboardsResponse MenuLeaderboard() {
    using namespace Pelmora::Models;
    PlayersLeaderboard board;
    const char* names[] = {"سارا", "Reza", "مهسا", "Kian", "نگار", "Ali", "Dara", "پریا", "Omid", "Leyla", "Babak", "Shirin"};
    std::vector<LeaderboardPlayer> players;
    // The bound must match the number of names above.
    for (int32_t i = 0; i < 12; ++i) {
        LeaderboardPlayer p;
        p.PlayerID = i == 9 ? 1 : 100 + i;  // the player (id 1) is tenth
        p.Username = names[i];
        // Runs through avatars 1 to 8 and starts over, so the ninth entry has avatar 1 again.
        p.AvatarID = 1 + i % 8;
        p.Rank = i + 1;
        // The tenth entry, i = 9, gets 2400 - 1170 = 1230. That is the score given as the player's
        // own below, so a change to this formula or to the player's place must be carried over
        // there.
        p.Score = 2400 - 130 * i;
        players.push_back(p);
    }
    board.Players = players;
    board.YourRank = "10";
    board.YourScore = "1230";
    GetLeaderboardsResponse r;
    r.DailyLeaderboard = board;
    return r;
}

// The code "GIFT" gives 100 coins and 5 gems, "USED" was used, "OLD" has expired.
Pelmora::Models::GetRewardCodeRewardResponse RewardCodeAnswer(const testsupport::ReceivedFrame& request) {
    using namespace Pelmora::Models;
    GetRewardCodeRewardResponse r;
    // The starting result, which also covers a request that cannot be decoded: its code is then
    // empty and matches none of the cases. The comparison is case-sensitive.
    r.Result = GetRewardCodeRewardResponseResult::NotExists;
    auto message = Message::Deserialize(request.payload);
    auto* asked = message ? message->As<GetRewardCodeRewardRequest>() : nullptr;
    const std::string code = asked && asked->RewardCode ? *asked->RewardCode : "";
    if (code == "GIFT") {
        r.Result = GetRewardCodeRewardResponseResult::OK;
        r.RewardCoin = 100;
        r.RewardGem = 5;
    } else if (code == "USED") {
        r.Result = GetRewardCodeRewardResponseResult::IsUsedBefore;
    } else if (code == "OLD") {
        r.Result = GetRewardCodeRewardResponseResult::IsExpired;
    }
    return r;
}

// The packs the server offers.
std::vector<Pelmora::Models::PlayerShopBundle> ShopPacks() {
    using namespace Pelmora::Models;
    // `left` is the number of purchases still open to the player; an empty value sets no such
    // number, as for all but the special pack.
    auto pack = [](BundleType type, int coin, int gem, const char* sku, int real, int sale, const char* tagFa,
                   const char* tagEn, std::optional<int> left) {
        ShopBundle b;
        b.BundleType = type;
        b.Coin = coin;
        b.Gem = gem;
        b.SKU = sku;
        b.RealPrice = real;
        b.SalePrice = sale;
        b.Title = LocalizedText{"بسته‌ی ویژه", "Special pack"};
        b.Tag = LocalizedText{tagFa, tagEn};
        return PlayerShopBundle{b, left};
    };
    return {pack(BundleType::CoinPack, 1000, 0, "coin_pack_1", 25000, 25000, "", "", std::nullopt),
            pack(BundleType::CoinPack, 5000, 0, "coin_pack_2", 99000, 99000, "پرفروش", "Popular", std::nullopt),
            pack(BundleType::GemPack, 0, 50, "gem_pack_1", 45000, 45000, "", "", std::nullopt),
            pack(BundleType::GemPack, 0, 300, "gem_pack_2", 199000, 199000, "بهترین", "Best value", std::nullopt),
            pack(BundleType::SpecialPack, 3000, 100, "special_pack_1", 250000, 149000, "تخفیف", "Sale", 1)};
}

// Called for each received frame: prints it, then picks the reply by the request's key. Branches
// that touch the player or the festival state take playerLock first; the others build their reply
// from fixed values. The return value is the serialized reply.
std::vector<uint8_t> Answer(const testsupport::ReceivedFrame& request) {
    using namespace Pelmora::Models;
    std::printf("frame on connection %d: id %d, key %d, %zu bytes\n", request.connection, request.id, request.Key(),
                request.payload.size());
    // Output to a pipe or file is buffered in blocks, so without the flush the frames would show
    // up late there.
    std::fflush(stdout);
    switch (request.Key()) {
    case 0: {
        AuthenticateResponse r;
        r.ServerCurrentDateTimeString = "2026,1,1,12,0,0";
        r.GeneralConfigs = GeneralConfigs{};
        r.GeneralConfigs->AdNetworksInOrder = std::vector{AdNetwork::Admob, AdNetwork::Tapsell, AdNetwork::Adivery};
        PlayerData data;
        data.PlayerID = 1;
        // Every ad placement open: the after-win bonus, the restaurant skip, the menu's ad now.
        data.CanWatchAdAfterWinLevel = true;
        data.CanSkipRestaurantItemUpgradeWithAd = true;
        // Creates the split group that the next line relies on. The 50 coins are what the
        // AfterWinLevel branch credits once the ad is watched, so the two must change together.
        data.SplitGroup.emplace().AdAfterWinLevelConfig.emplace().Rewards = GeneralResources{50, 0};
        data.SplitGroup->InterstitialAdConfig = InterstitialAdConfig{true, true, 3, 2};
        auto& inMenu = data.InMenuNextRewardedAdDetails.emplace();
        // An hour before the server time given above, which makes the ad available at once.
        inMenu.AvailableAtDateTimeString = "2026,1,1,11,0,0";
        inMenu.Rewards = GeneralResources{100, 2};
        // No daily reward by default. This has to come before AddMenuRewards, which overwrites it
        // when the rewards are switched on.
        data.WonDailyRewardIndex = -1;
        AddMenuRewards(data);
        r.PlayerData = data;
        return r.Serialize();
    }
    case 6: {
        auto message = Message::Deserialize(request.payload);
        auto* watched = message ? message->As<WatchAdRequest>() : nullptr;
        // A request that cannot be decoded gets the same one-byte reply as an unknown placement or
        // an unknown key.
        if (!watched) return {0xc0};
        std::lock_guard guard(playerLock);
        switch (watched->AdPlacement) {
        case AdPlacement::InMenu: {
            // The in-menu ad pays what it offered; the next one comes a minute on.
            player.coin += 100;
            player.gem += 2;
            GetInMenuAdRewardResponse r;
            auto& next = r.NextRewardedAdDetails.emplace();
            next.AvailableAtDateTimeString = "2026,1,1,12,1,0";
            next.Rewards = GeneralResources{100, 2};
            return r.Serialize();
        }
        case AdPlacement::SkipRestaurantItemUpgradeDuration: {
            SkipRestaurantItemUpgradeWithAdResponse r;
            r.CanSkipRestaurantItemUpgradeWithAd = true;
            return r.Serialize();
        }
        // Nothing is credited here: the upgrade itself arrives as an UpgradeKitchenItem action,
        // which Player::Apply leaves unpaid when it is marked as upgraded with an ad.
        case AdPlacement::UpgradeKitchenItem: return UpgradeKitchenItemWithAdResponse{}.Serialize();
        case AdPlacement::AfterWinLevel: {
            player.coin += 50;
            WatchAdAfterWinLevelResponse r;
            r.CanWatchAdAfterWinLevel = true;
            return r.Serialize();
        }
        default: return {0xc0};
        }
    }
    case 2: {
        SelectAccountAfterAuthenticationResponse r;
        r.PlayerData = PlayerData{};
        return r.Serialize();
    }
    case 10: return PingResponse{}.Serialize();
    case 12: return SetFirebaseTokenResponse{}.Serialize();
    case 16: {
        GetPlayerMainMenuDataResponse r;
        r.ShopBundles = ShopPacks();
        // With the menu's rewards: yesterday's third place, paid with a session's first menu.
        const char* rewards = std::getenv("PELMORA_TEST_SERVER_REWARDS");
        auto message = Message::Deserialize(request.payload);
        auto* ask = message ? message->As<GetPlayerMainMenuDataRequest>() : nullptr;
        // The first-time flag keeps the reward from being sent again each time the menu asks for
        // its data within one session.
        if (rewards && std::string(rewards) == "1" && ask && ask->IsFirstTimeSendingThisRequestInTheCurrentSession) {
            r.DailyLeaderboardReward = LeaderboardReward{3, GeneralResources{100, 2}};
        }
        return r.Serialize();
    }
    case FinalizePurchaseRequest::Key: {
        // Every purchase is confirmed and its pack credited to the server's wallet.
        std::lock_guard guard(playerLock);
        auto message = Message::Deserialize(request.payload);
        auto* finalize = message ? message->As<FinalizePurchaseRequest>() : nullptr;
        for (const auto& entry : ShopPacks()) {
            // SKUs are compared without regard to case. A SKU that matches no pack adds nothing to
            // the wallet, though the reply is still OK.
            if (finalize && Lower(entry.ShopBundle->SKU.value_or("")) == Lower(finalize->SKU.value_or(""))) {
                player.coin += entry.ShopBundle->Coin;
                player.gem += entry.ShopBundle->Gem;
            }
        }
        FinalizePurchaseResponse r;
        r.Result = FinalizePurchaseResponseResult::OK;
        return r.Serialize();
    }
    case 18: {
        // Held from the first action to the reading of the totals, so the reply shows the wallet
        // as this batch left it, with no change from another connection in between.
        std::lock_guard guard(playerLock);
        auto message = Message::Deserialize(request.payload);
        auto* batch = message ? message->As<ProcessGameplayActionsRequest>() : nullptr;
        if (batch && batch->Actions) {
            for (const auto& action : *batch->Actions) {
                // An action the packaged configuration does not describe is accepted without
                // changing the wallet, rather than ending the server.
                try {
                    // The festival gets the first look, and only what it does not claim goes to
                    // the player, so no action is applied twice. Empty entries are skipped.
                    if (action && !ApplyFestivalAction(*action)) player.Apply(*action);
                } catch (const std::exception& e) {
                    // Only the failing action is dropped; the loop goes on with the next one, and
                    // the reply still carries the totals.
                    std::printf("action not applied: %s\n", e.what());
                }
            }
        }
        ProcessGameplayActionsResponse r;
        // These are totals, not differences. They include what watched ads and purchases have
        // credited since the last batch.
        r.Coin = player.coin;
        r.Gem = player.gem;
        r.Level = player.level;
        r.XP = player.xp;
        return r.Serialize();
    }
    case 23: return ReconnectResponse{}.Serialize();
    case GetFoodFestivalDataRequest::Key: {
        // Needed although this only reads, because a batch on another connection may be changing
        // the inventory.
        std::lock_guard guard(playerLock);
        return FestivalAnswer().Serialize();
    }
    case GetLeaderboardsRequest::Key: return MenuLeaderboard().Serialize();
    case ChangeUsernameRequest::Key: return ChangeUsernameResponse{}.Serialize();
    case ChangeAvatarRequest::Key: return ChangeAvatarResponse{}.Serialize();
    case GetRewardCodeRewardRequest::Key: return RewardCodeAnswer(request).Serialize();
    case GetFollowSocialMediaRewardRequest::Key: return GetFollowSocialMediaRewardResponse{}.Serialize();
    // The account link succeeds; a recovery finds no account for the address.
    case 25: return GoogleSignInResponse{}.Serialize();
    case 27: {
        RecoverAccountResponse r;
        r.Result = RecoverAccountResult::NoAccountWithThisEmailFound;
        return r.Serialize();
    }
    default: return {0xc0};
    }
}
} // namespace

int main(int argc, char** argv) {
    // Comes before anything that reads the configuration; the first argument replaces the default
    // folder entirely.
    if (argc > 1) configsFolder = argv[1];
    // The handlers only set the flag, since little else is allowed inside a signal handler. The
    // actual shutdown takes place in main.
    std::signal(SIGINT, [](int) { stop = true; });
    std::signal(SIGTERM, [](int) { stop = true; });
    // Declared before the server so that it is destroyed after it: the pictures stay available as
    // long as the game server answers.
    std::unique_ptr<testsupport::HttpStub> festivalPictures;
    if (const char* on = std::getenv("PELMORA_TEST_SERVER_FESTIVAL"); on && std::string(on) == "1") {
        festivalPictures = std::make_unique<testsupport::HttpStub>();
        testsupport::FoodFestivalFixture::ServeImages(*festivalPictures);
        // The stub has to exist first, because its port becomes part of the picture addresses
        // stored in the festival.
        festival = testsupport::FoodFestivalFixture::Festival(
            "http://127.0.0.1:" + std::to_string(festivalPictures->Port()), FestivalEnd);
        // Written without playerLock, which is possible only because no server is running yet to
        // answer from another thread.
        for (const auto& held : testsupport::FoodFestivalFixture::StartInventory()) festivalInventory[held.Id] = held.Count;
        festivalHighscore = testsupport::FoodFestivalFixture::StartHighscore;
        std::printf("food festival %d on, pictures at %s\n", festival->ID, festivalPictures->Url("/festival/").c_str());
    }
    // Created only once the folder and the festival state are in place, as requests may arrive
    // from here on.
    testsupport::ScriptedGameServer server;
    // Every connection without a script of its own gets this one, which passes each request to
    // Answer.
    server.SetDefaultScript(testsupport::ServerScript().RespondToAll(Answer));
    std::printf("listening on %s\n", server.Address().c_str());
    std::printf("run: pelmora --server %s --ping-host 127.0.0.1\n", server.Address().c_str());
    // Makes the address visible at once to a script that reads it through a pipe while the program
    // keeps running.
    std::fflush(stdout);
    // The requests are answered outside this loop, which only waits for a signal. A stop is
    // noticed within about 100 ms, and returning from main then destroys the server and after it
    // the picture stub.
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
