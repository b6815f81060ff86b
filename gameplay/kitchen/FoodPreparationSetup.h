#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the automatic and the manual preparation appliances read when they start.
struct FoodPreparationSetup {
    int32_t prepTime = 0;
    int32_t capacity = 0;

    // The appliance's preparation time and capacity from the level's equipment table. An
    // appliance missing from the table prepares nothing; a capacity larger than the
    // appliance's places is cut to them. Both are logged under `owner`.
    static FoodPreparationSetup Read(const char* owner, const std::string& applianceName, size_t places);
    // The tutorial's gate for preparation appliances (open with no tutorial manager).
    static bool GateOpen();
};
