#pragma once
#include <cstdint>

#include "Models/AdNetwork.h"
#include "Models/AdPlacement.h"
#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Reports a rewarded ad watched to the end; the reply's type depends on `AdPlacement`.
struct WatchAdRequest final : Message {
    static constexpr int32_t Key = 6;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::AdNetwork AdNetwork{};
    Models::AdPlacement AdPlacement{};
};
PELMORA_RECORD(WatchAdRequest, AdNetwork, AdPlacement);

} // namespace Pelmora::Models
