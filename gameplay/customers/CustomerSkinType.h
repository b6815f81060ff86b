#pragma once
#include <cstdint>
#include <string>

// The characters a customer figure can be.
enum class CustomerSkinType : int32_t {
    ArtBoy = 0,
    BaldMan = 1,
    FatBoy = 2,
    Lady = 3,
    OldWoman = 4,
    Ruriz = 5,
    YoungBoy = 6,
};

// The type's name ("Lady"): the target of the serving achievements.
std::string CustomerSkinTypeName(CustomerSkinType type);
