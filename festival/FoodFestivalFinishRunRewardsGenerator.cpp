#include "festival/FoodFestivalFinishRunRewardsGenerator.h"

#include "engine/Runtime.h"

using namespace Pelmora::Models;

void FoodFestivalFinishRunRewardsGenerator::GenerateRewards(FoodFestivalFinishRun&) {}

void FoodFestivalFinishRunRewardsGenerator::GenerateRawMaterialReward(FoodFestivalFinishRun&,
                                                                      FoodFestivalRawMaterialRarity, int32_t,
                                                                      int32_t) {}

void FoodFestivalFinishRunRewardsGenerator::SetRandomFactory(RandomFactory factory) {
    _randomFactory = std::move(factory);
}

void FoodFestivalFinishRunRewardsGenerator::ResetStatics() {
    _random.reset();
    _randomFactory = {};
}

namespace {
const engine::StaticReset resetStatics{[] { FoodFestivalFinishRunRewardsGenerator::ResetStatics(); }};
}
