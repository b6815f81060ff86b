#pragma once
#include <string>
#include <vector>

#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// One entry of a level's customer list: a customer with its orders, or a pause.
struct Customer {
    bool IsDelay = false;
    float Time = 0;
    float TipMaxSeconds = 0;
    std::vector<std::vector<std::string>> Orders;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::Customer> {
    using R = Pelmora::Models::Customer;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, IsDelay), PELMORA_JSON_FIELD(R, Time),
                        PELMORA_JSON_FIELD(R, TipMaxSeconds), PELMORA_JSON_FIELD(R, Orders));
};
