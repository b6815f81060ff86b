/*
 * Holds the settings of one kitchen level as plain values, and lists its members by name for the
 * JSON mapping.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/GeneralResources.h"
#include "state/Configs/Customer.h"
#include "state/Configs/OutroPage.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// One kitchen level.
struct LevelConfig {
    std::string ExtraCustomersDataFileName;
    std::vector<int32_t> CoinTargets;
    int32_t Time = 0;
    int32_t OrderCompletionCustomerTimeIncrease = 0;
    float CustomerTipRatio = 0;
    float CustomerStepDuration = 0;
    // The type is written in full because the field shares its name: inside the struct a bare
    // OutroPage would come to mean the field. A level built without a value here gets Kitchen.
    Pelmora::Models::OutroPage OutroPage = Pelmora::Models::OutroPage::Kitchen;
    std::optional<GeneralResources> ExtraRewards;
    std::vector<Customer> Customers;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::LevelConfig> {
    using R = Pelmora::Models::LevelConfig;
    // A member added to the struct needs an entry here too, or the mapping does not see it.
    static constexpr auto fields = std::make_tuple(
        PELMORA_JSON_FIELD(R, ExtraCustomersDataFileName), PELMORA_JSON_FIELD(R, CoinTargets),
        PELMORA_JSON_FIELD(R, Time), PELMORA_JSON_FIELD(R, OrderCompletionCustomerTimeIncrease),
        PELMORA_JSON_FIELD(R, CustomerTipRatio), PELMORA_JSON_FIELD(R, CustomerStepDuration),
        PELMORA_JSON_FIELD(R, OutroPage), PELMORA_JSON_FIELD(R, ExtraRewards),
        PELMORA_JSON_FIELD(R, Customers));
};
