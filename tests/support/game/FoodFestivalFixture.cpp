/*
 * Builds a complete, consistent festival in memory, the server reply that carries it, and the
 * pictures it points to. Small builders fill one model each, and Festival assembles them; Reply
 * wraps a festival with the player's progress, and ServeImages puts the picture bytes on an HTTP
 * stub. The parts refer to each other by id, tier number, item name and picture name, so a change
 * in one list usually needs a matching change in another.
 */
#include "tests/support/game/FoodFestivalFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/game/HttpStub.h"

namespace M = Pelmora::Models;

namespace testsupport {

namespace {

M::FoodFestivalRawMaterial RawMaterial(int32_t id, const std::string& name, const std::string& image,
                                       M::FoodFestivalRawMaterialRarity rarity, int32_t capacity,
                                       const std::string& base) {
    M::FoodFestivalRawMaterial rawMaterial;
    rawMaterial.Id = id;
    rawMaterial.Name = name;
    rawMaterial.ImageUrl = base + FoodFestivalFixture::ImagePath(image);
    rawMaterial.Rarity = rarity;
    rawMaterial.Capacity = capacity;
    return rawMaterial;
}

// Each entry of needs is a raw material id and a count, so {1, 3} asks for three of material 1.
// The ids must exist in the festival's raw material list.
M::FoodFestivalDish Dish(int32_t id, const std::string& name, const std::string& image,
                         std::vector<M::FoodFestivalRawMaterialCount> needs, int32_t coin, int32_t gem,
                         const std::string& base) {
    M::FoodFestivalDish dish;
    dish.Id = id;
    dish.Name = name;
    dish.ImageUrl = base + FoodFestivalFixture::ImagePath(image);
    dish.RequiredRawMaterials = std::move(needs);
    dish.Rewards = M::GeneralResources{coin, gem};
    return dish;
}

// One possible prize of a milestone, with the range its amount lies in.
M::FoodFestivalMilestoneReward Roll(M::FoodFestivalMilestoneRewardType type, float chance, int32_t min, int32_t max) {
    M::FoodFestivalMilestoneReward reward;
    reward.RewardType = type;
    reward.Chance = chance;
    reward.MinAmount = min;
    reward.MaxAmount = max;
    return reward;
}

// Every milestone shares the same prize table and differs only in its threshold, picture and
// counts. In the festival below, rare plus epic stays within count: the last milestone has 1 + 1
// out of 4.
M::FoodFestivalMilestone Milestone(int32_t customers, const std::string& image, int32_t count, int32_t rare,
                                   int32_t epic, const std::string& base) {
    using T = M::FoodFestivalMilestoneRewardType;
    M::FoodFestivalMilestone milestone;
    milestone.RequiredCustomers = customers;
    milestone.ImageUrl = base + FoodFestivalFixture::ImagePath(image);
    milestone.RewardsCount = count;
    milestone.GuaranteedRareRawMaterials = rare;
    milestone.GuaranteedEpicRawMaterials = epic;
    // The chances add up to 1 (0.3 + 0.1 + 0.45 + 0.1 + 0.05); raising one means lowering another
    // to keep that sum.
    milestone.Rewards = std::vector<M::FoodFestivalMilestoneReward>{
        Roll(T::Coin, 0.3f, 50, 100), Roll(T::Gem, 0.1f, 1, 2), Roll(T::CommonRawMaterial, 0.45f, 1, 3),
        Roll(T::RareRawMaterial, 0.1f, 1, 2), Roll(T::EpicRawMaterial, 0.05f, 1, 1)};
    return milestone;
}

// Only the parameters vary between levels; the tip, step and delay values below are common to all.
// The numbers in combinations are order tiers, so {1, 2} pairs an order of tier 1 with one of tier
// 2.
M::FoodFestivalDifficultyLevel Difficulty(int32_t level, std::vector<std::vector<int32_t>> combinations,
                                          int32_t toLevelUp, float customerTime, std::vector<float> bonuses) {
    M::FoodFestivalDifficultyLevel difficulty;
    difficulty.Level = level;
    difficulty.OrderTierCombinations = std::move(combinations);
    difficulty.RequiredCustomersToBeServedToLevelUp = toLevelUp;
    difficulty.CustomerTime = customerTime;
    difficulty.CustomerServedBonusTimes = std::move(bonuses);
    difficulty.CustomerServedBonusTipTime = 1;
    difficulty.TipMaxSeconds = 10;
    difficulty.OrderCompletionCustomerTimeIncrease = 2;
    difficulty.CustomerStepDuration = 0.3f;
    difficulty.DelayVsCustomerChance = 0.2f;
    difficulty.DelayCustomerTimeInterval = std::vector<int32_t>{1, 3};
    return difficulty;
}

M::FoodFestivalDialogue Line(M::FoodFestivalCharacter character, const std::string& text) {
    M::FoodFestivalDialogue line;
    line.Character = character;
    line.Text = text;
    return line;
}

} // namespace

// The end time is stored as the text received, without parsing, so a caller can pass a past, a
// future or a malformed one.
M::FoodFestival FoodFestivalFixture::Festival(const std::string& base, const std::string& endDateTimeString, int32_t id) {
    using R = M::FoodFestivalRawMaterialRarity;
    using C = M::FoodFestivalCharacter;
    M::FoodFestivalConfig config;
    config.GameplayInitialTime = 60;
    config.AllDishesCompletionReward = M::GeneralResources{AllDishesCoin, AllDishesGem};
    // The ids 1 to 6 are what the dish recipes and the start inventory refer to.
    config.RawMaterials = std::vector<M::FoodFestivalRawMaterial>{
        RawMaterial(1, "Tomato", "tomato", R::Common, 20, base),   RawMaterial(2, "Potato", "potato", R::Common, 20, base),
        RawMaterial(3, "Onion", "onion", R::Common, 20, base),     RawMaterial(4, "Cheese", "cheese", R::Rare, 10, base),
        RawMaterial(5, "Truffle", "truffle", R::Epic, 5, base),    RawMaterial(6, "Saffron", "saffron", R::Rare, 10, base)};
    config.Dishes = std::vector<M::FoodFestivalDish>{
        Dish(1, "Tarvashi stew", "dish-stew", {{1, 3}, {2, 2}}, 100, 0, base),
        Dish(2, "Kebab wrap", "dish-kebab", {{3, 2}, {4, 1}}, 150, 2, base),
        Dish(3, "Festival feast", "dish-feast", {{4, 2}, {5, 1}, {6, 1}}, 0, 5, base)};
    // The Tarvashi stage's equipment and foods (its upgrades configuration), at their first level.
    std::vector<M::FoodFestivalItemInitialLevel> levels;
    // Must cover every food named in the orders below, along with the equipment. Levels count from
    // zero here, so 0 is the first.
    for (const char* name : {"DeepFryer", "FoodWarmer", "FryingPan", "Bread", "Tarvash", "Ketchup", "Lettuce", "Tomato",
                             "Fries", "HotDog", "Pickles", "Drink", "WhiteSauce", "Burger"}) {
        M::FoodFestivalItemInitialLevel level;
        level.Name = name;
        level.Level = 0;
        levels.push_back(level);
    }
    config.ItemsInitialLevels = levels;
    // Orders of the Tarvashi levels.
    M::FoodFestivalOrderTier easy;
    // Tier 1 holds short orders of one and three items, tier 2 longer ones of four and five. The
    // tier numbers are the ones used by the difficulty levels.
    easy.Tier = 1;
    easy.Orders = std::vector<std::vector<std::string>>{{"Drink"}, {"Fries", "Ketchup", "WhiteSauce"}};
    M::FoodFestivalOrderTier hard;
    hard.Tier = 2;
    hard.Orders = std::vector<std::vector<std::string>>{{"Bread", "HotDog", "WhiteSauce", "Ketchup"},
                                                        {"Bread", "Tarvash", "Pickles", "WhiteSauce"},
                                                        {"Bread", "Burger", "Pickles", "WhiteSauce", "Ketchup"}};
    config.OrderTiers = std::vector<M::FoodFestivalOrderTier>{easy, hard};
    // Level 0 draws on tier 1 alone, singly or twice; level 1 brings in tier 2, asks for 5
    // customers instead of 3 and cuts the customer time from 30 to 25.
    config.DifficultyLevels = std::vector<M::FoodFestivalDifficultyLevel>{
        Difficulty(0, {{1}, {1, 1}}, 3, 30, {2, 4}), Difficulty(1, {{1, 2}, {2}}, 5, 25, {2, 3, 5})};
    // Thresholds rise from 3 to 8 to 15. The start high score of 7 lies between the first two, so
    // a player from Reply has passed exactly one.
    config.Milestones = std::vector<M::FoodFestivalMilestone>{Milestone(3, "milestone-1", 2, 0, 0, base),
                                                              Milestone(8, "milestone-2", 3, 1, 0, base),
                                                              Milestone(15, "milestone-3", 4, 1, 1, base)};
    // One offer is priced in coins alone and the other in gems alone, so both currencies get
    // exercised.
    M::FoodFestivalAdditionalTimeAfterLossOffer first;
    first.Time = 30;
    first.RequiredResources = M::GeneralResources{200, 0};
    M::FoodFestivalAdditionalTimeAfterLossOffer second;
    second.Time = 20;
    second.RequiredResources = M::GeneralResources{0, 5};
    config.AdditionalTimeAfterLossOffers = std::vector<M::FoodFestivalAdditionalTimeAfterLossOffer>{first, second};
    // The two sets have different lengths, three lines and two, and there are fewer sets than
    // dishes.
    config.Dialogues = std::vector<std::vector<M::FoodFestivalDialogue>>{
        {Line(C::Ravoda, "Our first festival dish! The guests can smell it already."),
         Line(C::Reror, "Then we need more tomatoes from the market."),
         Line(C::Vedod, "Slowly, slowly: a good stew is never in a hurry.")},
        {Line(C::Vedod, "Two dishes! My grandmother would be proud."), Line(C::Ravoda, "One more and the feast is ours.")}};

    M::FoodFestival festival;
    festival.ID = id;
    festival.EndDateTimeString = endDateTimeString;
    festival.Stage = M::Stage::Tarvashi;
    festival.FoodFestivalConfig = config;
    return festival;
}

// Exactly enough for dish 1 (three of material 1, two of material 2) and for no other dish, so
// making it once uses up everything.
std::vector<M::FoodFestivalRawMaterialCount> FoodFestivalFixture::StartInventory() { return {{1, 3}, {2, 2}}; }

M::GetFoodFestivalDataResponse FoodFestivalFixture::Reply(const M::FoodFestival& festival) {
    M::GetFoodFestivalDataResponse reply;
    reply.IsEventActive = true;
    reply.FoodFestival = festival;
    reply.RawMaterialsRemainingCount = StartInventory();
    // Set to an empty list explicitly, so the reply says that no dish has been made.
    reply.MadeDishesIds = std::vector<int32_t>{};
    reply.HighscoreServedCustomers = StartHighscore;
    return reply;
}

// Has to list every picture name used in Festival: a name left out is not put on the stub, which
// then answers 404 for it.
std::vector<std::string> FoodFestivalFixture::ImageNames() {
    return {"tomato",    "potato",     "onion",      "cheese",      "truffle",     "saffron",
            "dish-stew", "dish-kebab", "dish-feast", "milestone-1", "milestone-2", "milestone-3"};
}

std::string FoodFestivalFixture::ImagePath(const std::string& name) { return "/festival/" + name + ".png"; }

std::string FoodFestivalFixture::ImagePng(const std::string& name) {
    // The directory comes from a build definition. Binary mode keeps the PNG bytes unchanged on
    // platforms that translate line ends.
    std::ifstream file(std::string(PELMORA_FESTIVAL_IMAGES_DIR) + "/" + name + ".png", std::ios::binary);
    if (!file) {
        // Thrown instead of returning empty bytes, so a wrong name stops the test at once.
        throw std::runtime_error("no festival picture " + name);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Registers paths without a host; they match the festival's addresses when it was built with the
// stub's own base, stub.Url("").
void FoodFestivalFixture::ServeImages(HttpStub& stub) {
    for (const std::string& name : ImageNames()) {
        stub.Set(ImagePath(name), HttpStub::Response{200, ImagePng(name)});
    }
}

} // namespace testsupport
