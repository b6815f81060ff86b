#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A kitchen appliance upgraded, paid or free after a rewarded ad.
struct UpgradeKitchenItem final : GameplayActionBase {
    static constexpr int32_t Key = 2;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    std::optional<std::string> KitchenItemName;
    bool IsUpgradedWithAd{};
};
PELMORA_DERIVED_RECORD(UpgradeKitchenItem, GameplayActionBase, Stage, KitchenItemName, IsUpgradedWithAd);

} // namespace Pelmora::Models
