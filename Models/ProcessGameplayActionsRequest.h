#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Models/GameplayActionBase.h"
#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A batch of queued gameplay actions, in queue order.
struct ProcessGameplayActionsRequest final : Message {
    static constexpr int32_t Key = 18;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::vector<std::unique_ptr<GameplayActionBase>>> Actions;
};
PELMORA_RECORD(ProcessGameplayActionsRequest, Actions);

} // namespace Pelmora::Models
