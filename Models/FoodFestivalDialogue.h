/*
 * Pairs a speaker with a text; the speaker starts as 0, which is `Ravoda`, and the text starts as
 * null.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/FoodFestivalCharacter.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One line of festival dialogue.
struct FoodFestivalDialogue {
    Models::FoodFestivalCharacter Character{};
    std::optional<std::string> Text;
};
PELMORA_RECORD(FoodFestivalDialogue, Character, Text);

} // namespace Pelmora::Models
