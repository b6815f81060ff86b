/*
 * Keeps the counter's portions in step with a stock that is stored elsewhere and read again on
 * every call, so no count is held here. A drag hides the last shown portion, a failed drop shows
 * it again, and a successful one uses it up and reports it. The stock belongs to the festival's
 * stage when there is one, otherwise to the stage being played.
 */
#include "gameplay/kitchen/RefillableFood.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "Models/UseRefillableFood.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/run/StageHost.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"

namespace {
} // namespace

int32_t RefillableFood::RemainedCount() {
    // In a festival run the portions are the player's own stock of the festival's stage.
    const std::optional<Pelmora::Models::Stage> festivalStage = LevelRun::StockStage();
    const auto* data = festivalStage ? GameplayProgressManager::GetUnlockedStageData(*festivalStage) : StageHost::Progress();
    return data ? std::max(0, data->RefillableFoodRemainedCount) : 0;
}

void RefillableFood::ShowPortion(int32_t index, bool shown) {
    if (index >= 0 && static_cast<size_t>(index) < _portions.size() && _portions[static_cast<size_t>(index)]) {
        _portions[static_cast<size_t>(index)]->SetActive(shown);
    }
}

void RefillableFood::Start() {
    const int32_t n = RemainedCount();
    for (size_t i = 0; i < _portions.size(); ++i) {
        ShowPortion(static_cast<int32_t>(i), static_cast<int32_t>(i) < n);
    }
    SetDraggableStatus();
}

void RefillableFood::SetDraggableStatus() {
    if (_draggable) {
        _draggable->SetEnabled(RemainedCount() > 0);
    }
}

// With 3 portions left this hides index 2, and a failed drop finds the same index because the
// stock is untouched until a drop succeeds. An empty stock gives -1, which ShowPortion ignores.
void RefillableFood::OnBeginDrag() { ShowPortion(RemainedCount() - 1, false); }

void RefillableFood::OnFailedDrop() { ShowPortion(RemainedCount() - 1, true); }

void RefillableFood::OnSuccessfulDrop() {
    const auto stage = LevelRun::StockStage().value_or(LevelRun::PlayedStage());
    GameplayProgressManager::UseRefillableFood(stage);
    auto action = std::make_unique<Pelmora::Models::UseRefillableFood>();
    action->Stage = stage;
    GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
    // Must follow the use of the portion, so that taking the last one switches the dragging off.
    SetDraggableStatus();
}
