/*
 * Encodes and decodes gameplay actions through one union codec that maps each concrete type to its
 * key. Single actions go straight to the codec, while lists go through the generic value
 * functions. `DeserializeList` wraps raw bytes in a reader and shares `ReadList` with callers that
 * already have one.
 */
#include "Models/GameplayActionBase.h"

#include <string_view>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/ClaimAchievement.h"
#include "Models/ClaimTask.h"
#include "Models/FinishLevel.h"
#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "Models/FoodFestivalMakeDish.h"
#include "Models/RefillFood.h"
#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/UnionCodec.h"
#include "Models/UnlockStage.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeRestaurantItem.h"
#include "Models/UseRefillableFood.h"

namespace Pelmora::Models {
namespace {
constexpr std::string_view InvalidActionUnionText =
    "Invalid Union data was detected. Type:global::Pelmora.Models.GameplayActionBase";

// The union keys: a member's position is its key.
using GameplayActionUnion =
    UnionCodec<GameplayActionBase, UnlockStage, UpgradeRestaurantItem, UpgradeKitchenItem, UpgradeFood,
               RefillFood, SkipRestaurantItemUpgradeDuration, UseRefillableFood, FinishLevel,
               ApplyAchievementsAndTasksProgress, ClaimAchievement, ClaimTask, FoodFestivalMakeDish,
               FoodFestivalGetAdditionalTimeAfterLoss, FoodFestivalFinishRun>;
} // namespace

void WriteGameplayAction(MessagePackWriter& writer, const GameplayActionBase* action) {
    GameplayActionUnion::Write(writer, action);
}

std::unique_ptr<GameplayActionBase> ReadGameplayAction(MessagePackReader& reader) {
    return GameplayActionUnion::Read(reader, InvalidActionUnionText);
}

std::vector<uint8_t> GameplayActionBase::SerializeList(const GameplayActionList& actions) {
    // The size argument grows with the queue; ten actions give 32 + 480 = 512.
    MessagePackWriter writer(32 + actions.size() * 48);
    WriteValue(writer, actions);
    // The writer is given up here and must not be used afterwards.
    return std::move(writer).ToBytes();
}

std::optional<GameplayActionList> GameplayActionBase::ReadList(MessagePackReader& reader) {
    // Starts empty, which is also the result for nil.
    std::optional<GameplayActionList> actions;
    ReadValue(reader, actions);
    return actions;
}

std::optional<GameplayActionList> GameplayActionBase::DeserializeList(std::span<const uint8_t> bytes) {
    MessagePackReader reader(bytes);
    return ReadList(reader);
}

} // namespace Pelmora::Models
