/*
 * Turns a skin type into its enumerator's name through a switch without a default, which lets
 * compilers warn about a character that has no case.
 */
#include "gameplay/customers/CustomerSkinType.h"

std::string CustomerSkinTypeName(CustomerSkinType type) {
    switch (type) {
    case CustomerSkinType::ArtBoy: return "ArtBoy";
    case CustomerSkinType::BaldMan: return "BaldMan";
    case CustomerSkinType::FatBoy: return "FatBoy";
    case CustomerSkinType::Lady: return "Lady";
    case CustomerSkinType::OldWoman: return "OldWoman";
    case CustomerSkinType::Ruriz: return "Ruriz";
    case CustomerSkinType::YoungBoy: return "YoungBoy";
    }
    // Reached only by values outside the enumerators: 9 becomes the text 9.
    return std::to_string(static_cast<int32_t>(type));
}
