#pragma once
#include <cstdint>
#include <vector>

#include "state/Configs/Customer.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// The pool from which restaurant-item bonuses draw extra customers, and the time it adds.
struct ExtraCustomersData {
    int32_t Time = 0;
    std::vector<Customer> Customers;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::ExtraCustomersData> {
    using R = Pelmora::Models::ExtraCustomersData;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Time), PELMORA_JSON_FIELD(R, Customers));
};
