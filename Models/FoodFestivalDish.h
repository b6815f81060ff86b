/*
 * Describes a dish by its display data, the materials it consumes and the rewards attached to it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A festival dish and its recipe.
struct FoodFestivalDish {
    int32_t Id{};
    std::optional<std::string> Name;
    std::optional<std::string> ImageUrl;
    // Each entry pairs a raw material's `Id` with a count, so names and images must be looked up
    // in the raw material list.
    std::optional<std::vector<Models::FoodFestivalRawMaterialCount>> RequiredRawMaterials;
    std::optional<Models::GeneralResources> Rewards;
};
PELMORA_RECORD(FoodFestivalDish, Id, Name, ImageUrl, RequiredRawMaterials, Rewards);

} // namespace Pelmora::Models
