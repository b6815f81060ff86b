/*
 * Defines a material with its display data, rarity and capacity; amounts are held separately in
 * `FoodFestivalRawMaterialCount`.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/FoodFestivalRawMaterialRarity.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A festival raw material.
struct FoodFestivalRawMaterial {
    int32_t Id{};
    std::optional<std::string> Name;
    std::optional<std::string> ImageUrl;
    // Starts as 0, which is `Common`.
    Models::FoodFestivalRawMaterialRarity Rarity{};
    int32_t Capacity{};
};
PELMORA_RECORD(FoodFestivalRawMaterial, Id, Name, ImageUrl, Rarity, Capacity);

} // namespace Pelmora::Models
