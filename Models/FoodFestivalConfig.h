/*
 * Gathers the full rule set of a festival in one record, which `FoodFestival` holds as an
 * optional. Materials and dishes, order tiers, difficulty steps, milestones and offers are
 * separate lists that refer to each other by value, not by pointer.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/FoodFestivalAdditionalTimeAfterLossOffer.h"
#include "Models/FoodFestivalDialogue.h"
#include "Models/FoodFestivalDifficultyLevel.h"
#include "Models/FoodFestivalDish.h"
#include "Models/FoodFestivalItemInitialLevel.h"
#include "Models/FoodFestivalMilestone.h"
#include "Models/FoodFestivalOrderTier.h"
#include "Models/FoodFestivalRawMaterial.h"
#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The rules of a food festival.
struct FoodFestivalConfig {
    int32_t GameplayInitialTime{};
    std::optional<Models::GeneralResources> AllDishesCompletionReward;
    // Recipes and inventories refer to these entries by `Id`, so a dish can be resolved only with
    // this list at hand.
    std::optional<std::vector<Models::FoodFestivalRawMaterial>> RawMaterials;
    std::optional<std::vector<Models::FoodFestivalDish>> Dishes;
    std::optional<std::vector<Models::FoodFestivalItemInitialLevel>> ItemsInitialLevels;
    std::optional<std::vector<Models::FoodFestivalOrderTier>> OrderTiers;
    std::optional<std::vector<Models::FoodFestivalDifficultyLevel>> DifficultyLevels;
    std::optional<std::vector<Models::FoodFestivalMilestone>> Milestones;
    std::optional<std::vector<Models::FoodFestivalAdditionalTimeAfterLossOffer>>
        AdditionalTimeAfterLossOffers;
    // Two levels deep: each inner list is a group of lines. Only the whole field can be null; an
    // inner list can be empty but not null.
    std::optional<std::vector<std::vector<Models::FoodFestivalDialogue>>> Dialogues;
};
PELMORA_RECORD(FoodFestivalConfig, GameplayInitialTime, AllDishesCompletionReward, RawMaterials, Dishes,
               ItemsInitialLevels, OrderTiers, DifficultyLevels, Milestones, AdditionalTimeAfterLossOffers,
               Dialogues);

} // namespace Pelmora::Models
