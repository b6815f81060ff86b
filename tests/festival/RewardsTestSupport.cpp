/*
 * Builds festival model objects from a few arguments and installs a whole festival as the one
 * FoodFestivalManager holds, so that a test spells out just the values it depends on. The small
 * builders return parts by value; HoldFestival moves lists of such parts into a config, the config
 * into a festival and the festival into the static FoodFestivalData. Fields not assigned here keep
 * the defaults of the models. A later HoldFestival replaces the held festival, so references into
 * the earlier one must not be kept.
 */
#include "tests/festival/RewardsTestSupport.h"

#include "festival/FoodFestivalManager.h"

using namespace Pelmora::Models;

namespace rewardstest {

FoodFestivalRawMaterial RawMaterial(int32_t id, FoodFestivalRawMaterialRarity rarity, int32_t capacity, const char* name) {
    FoodFestivalRawMaterial rawMaterial;
    rawMaterial.Id = id;
    // An empty name falls back to one made from the id: id 4 gives "Material4". The pointer is
    // read here, so it must not be null.
    rawMaterial.Name = *name ? std::string(name) : "Material" + std::to_string(id);
    rawMaterial.ImageUrl = "http://127.0.0.1/raw" + std::to_string(id) + ".png";
    rawMaterial.Rarity = rarity;
    rawMaterial.Capacity = capacity;
    return rawMaterial;
}

FoodFestivalMilestoneReward Reward(FoodFestivalMilestoneRewardType type, float chance, int32_t min, int32_t max) {
    FoodFestivalMilestoneReward reward;
    reward.RewardType = type;
    reward.Chance = chance;
    reward.MinAmount = min;
    reward.MaxAmount = max;
    return reward;
}

FoodFestivalMilestone Milestone(int32_t required, int32_t rewardsCount, std::vector<FoodFestivalMilestoneReward> rewards,
                                int32_t guaranteedRare, int32_t guaranteedEpic) {
    FoodFestivalMilestone milestone;
    milestone.RequiredCustomers = required;
    milestone.RewardsCount = rewardsCount;
    milestone.Rewards = std::move(rewards);
    milestone.GuaranteedRareRawMaterials = guaranteedRare;
    milestone.GuaranteedEpicRawMaterials = guaranteedEpic;
    return milestone;
}

FoodFestivalDish Dish(int32_t id, std::vector<FoodFestivalRawMaterialCount> needs) {
    FoodFestivalDish dish;
    dish.Id = id;
    dish.Name = "Dish" + std::to_string(id);
    dish.RequiredRawMaterials = std::move(needs);
    return dish;
}

void HoldFestival(std::vector<FoodFestivalRawMaterial> rawMaterials, std::vector<FoodFestivalMilestone> milestones,
                  std::vector<FoodFestivalDish> dishes, Stage stage) {
    FoodFestival festival;
    festival.ID = 7;
    festival.Stage = stage;
    festival.EndDateTimeString = "2026,12,31,0,0,0";
    FoodFestivalConfig config;
    config.RawMaterials = std::move(rawMaterials);
    config.Milestones = std::move(milestones);
    config.Dishes = std::move(dishes);
    festival.FoodFestivalConfig = std::move(config);
    FoodFestivalManager::FoodFestivalData = std::move(festival);
}

} // namespace rewardstest
