/*
 * Builds, describes, encodes and decodes values of any record type by recursion over the type.
 * Sample passes a fresh value to Fill, which walks the RecordTraits fields and advances one shared
 * seed; ToTree walks the same fields to describe the result as ordered JSON. Polymorphic actions
 * leave the templates through MakeSampleAction and ToActionTree, which find the concrete type and
 * come back to Fill and ToTree. The type lists decide what the typed tests cover, so a new record
 * has to be added there.
 */
#pragma once
// Every record of Pelmora::Models and a sample of each, filled through its field table, for
// the tests that must cover all of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Models/AchievementData.h"
#include "Models/AchievementProgress.h"
#include "Models/AdAfterWinLevelConfig.h"
#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/ChangeAvatarRequest.h"
#include "Models/ChangeAvatarResponse.h"
#include "Models/ChangeUsernameRequest.h"
#include "Models/ChangeUsernameResponse.h"
#include "Models/ChangedGameplayConfig.h"
#include "Models/ClaimAchievement.h"
#include "Models/ClaimTask.h"
#include "Models/ClientData.h"
#include "Models/DailyRewardConfig.h"
#include "Models/EmptyMessage.h"
#include "Models/ErrorMessage.h"
#include "Models/Event.h"
#include "Models/FinalizePurchaseRequest.h"
#include "Models/FinalizePurchaseResponse.h"
#include "Models/FinishLevel.h"
#include "Models/FoodFestival.h"
#include "Models/FoodFestivalAdditionalTimeAfterLossOffer.h"
#include "Models/FoodFestivalConfig.h"
#include "Models/FoodFestivalDialogue.h"
#include "Models/FoodFestivalDifficultyLevel.h"
#include "Models/FoodFestivalDish.h"
#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "Models/FoodFestivalItemInitialLevel.h"
#include "Models/FoodFestivalMakeDish.h"
#include "Models/FoodFestivalMilestone.h"
#include "Models/FoodFestivalMilestoneReward.h"
#include "Models/FoodFestivalOrderTier.h"
#include "Models/FoodFestivalRawMaterial.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GameplayProgress.h"
#include "Models/GeneralConfigs.h"
#include "Models/GeneralResources.h"
#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetFollowSocialMediaRewardResponse.h"
#include "Models/GetFoodFestivalDataRequest.h"
#include "Models/GetFoodFestivalDataResponse.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/GetLeaderboardsRequest.h"
#include "Models/GetLeaderboardsResponse.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/GetRewardCodeRewardRequest.h"
#include "Models/GetRewardCodeRewardResponse.h"
#include "Models/GoogleSignInRequest.h"
#include "Models/GoogleSignInResponse.h"
#include "Models/InterstitialAdConfig.h"
#include "Models/LeaderboardConfig.h"
#include "Models/LeaderboardPlayer.h"
#include "Models/LeaderboardReward.h"
#include "Models/LocalizedText.h"
#include "Models/NextRewardedAdDetails.h"
#include "Models/OldPelmoraPlayerData.h"
#include "Models/PaymentInfo.h"
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Models/PlayerData.h"
#include "Models/PlayerShopBundle.h"
#include "Models/PlayersLeaderboard.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/RecordCodec.h"
#include "Models/RecoverAccountRequest.h"
#include "Models/RecoverAccountResponse.h"
#include "Models/RefillFood.h"
#include "Models/ResponseMessage.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenRequest.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Models/ShopBundle.h"
#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/SocialMediaConfig.h"
#include "Models/SocialMediaConfigs.h"
#include "Models/SplitGroup.h"
#include "Models/StageItem.h"
#include "Models/SuccessMessage.h"
#include "Models/TaskData.h"
#include "Models/TaskProgress.h"
#include "Models/UnlockStage.h"
#include "Models/UnlockedStageData.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/UpgradeRestaurantItem.h"
#include "Models/UseRefillableFood.h"
#include "Models/VersionCheckMessages.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "Models/WatchAdRequest.h"
#include "Models/WelcomeBackReward.h"

namespace recordsamples {
using namespace Pelmora::Models;

// The 98 records.
using AllRecords = ::testing::Types<
    AchievementData, AchievementProgress, AdAfterWinLevelConfig, ApplyAchievementsAndTasksProgress,
    AuthenticateRequest, AuthenticateResponse, ChangeAvatarRequest, ChangeAvatarResponse,
    ChangeUsernameRequest, ChangeUsernameResponse, ChangedGameplayConfig, ClaimAchievement, ClaimTask,
    ClientData, DailyRewardConfig, EmptyMessage, ErrorMessage, Event, FinalizePurchaseRequest,
    FinalizePurchaseResponse, FinishLevel, FoodFestival, FoodFestivalAdditionalTimeAfterLossOffer,
    FoodFestivalConfig, FoodFestivalDialogue, FoodFestivalDifficultyLevel, FoodFestivalDish,
    FoodFestivalFinishRun, FoodFestivalGetAdditionalTimeAfterLoss, FoodFestivalItemInitialLevel,
    FoodFestivalMakeDish, FoodFestivalMilestone, FoodFestivalMilestoneReward, FoodFestivalOrderTier,
    FoodFestivalRawMaterial, FoodFestivalRawMaterialCount, GameplayProgress, GeneralConfigs, GeneralResources,
    GetFollowSocialMediaRewardRequest, GetFollowSocialMediaRewardResponse, GetFoodFestivalDataRequest,
    GetFoodFestivalDataResponse, GetInMenuAdRewardResponse, GetLeaderboardsRequest, GetLeaderboardsResponse,
    GetPlayerMainMenuDataRequest, GetPlayerMainMenuDataResponse, GetRewardCodeRewardRequest,
    GetRewardCodeRewardResponse, GoogleSignInRequest, GoogleSignInResponse, InterstitialAdConfig,
    LeaderboardConfig, LeaderboardPlayer, LeaderboardReward, LocalizedText, NextRewardedAdDetails,
    OldPelmoraPlayerData, PaymentInfo, PingRequest, PingResponse, PlayerData, PlayerShopBundle,
    PlayersLeaderboard, ProcessGameplayActionsRequest, ProcessGameplayActionsResponse, ReconnectRequest,
    ReconnectResponse, RecoverAccountRequest, RecoverAccountResponse, RefillFood, ResponseMessage,
    SelectAccountAfterAuthenticationRequest, SelectAccountAfterAuthenticationResponse,
    SetFirebaseTokenRequest, SetFirebaseTokenResponse, ShopBundle, SkipRestaurantItemUpgradeDuration,
    SkipRestaurantItemUpgradeWithAdResponse, SocialMediaConfig, SocialMediaConfigs, SplitGroup, StageItem,
    SuccessMessage, TaskData, TaskProgress, UnlockStage, UnlockedStageData, UpgradeFood, UpgradeKitchenItem,
    UpgradeKitchenItemWithAdResponse, UpgradeRestaurantItem, UseRefillableFood, VersionCheckMessages,
    WatchAdAfterWinLevelResponse, WatchAdRequest, WelcomeBackReward>;

// The members of the Message union, in key order.
using MessageMembers = ::testing::Types<
    AuthenticateRequest, AuthenticateResponse, SelectAccountAfterAuthenticationRequest,
    SelectAccountAfterAuthenticationResponse, FinalizePurchaseRequest, FinalizePurchaseResponse,
    WatchAdRequest, GetInMenuAdRewardResponse, GetRewardCodeRewardRequest, GetRewardCodeRewardResponse,
    PingRequest, PingResponse, SetFirebaseTokenRequest, SetFirebaseTokenResponse,
    GetFollowSocialMediaRewardRequest, GetFollowSocialMediaRewardResponse, GetPlayerMainMenuDataRequest,
    GetPlayerMainMenuDataResponse, ProcessGameplayActionsRequest, ProcessGameplayActionsResponse,
    SkipRestaurantItemUpgradeWithAdResponse, UpgradeKitchenItemWithAdResponse, WatchAdAfterWinLevelResponse,
    ReconnectRequest, ReconnectResponse, GoogleSignInRequest, GoogleSignInResponse, RecoverAccountRequest,
    RecoverAccountResponse, GetFoodFestivalDataRequest, GetFoodFestivalDataResponse, GetLeaderboardsRequest,
    GetLeaderboardsResponse, ChangeUsernameRequest, ChangeUsernameResponse, ChangeAvatarRequest,
    ChangeAvatarResponse>;

// The fourteen actions, in key order.
using ActionMembers =
    ::testing::Types<UnlockStage, UpgradeRestaurantItem, UpgradeKitchenItem, UpgradeFood, RefillFood,
                     SkipRestaurantItemUpgradeDuration, UseRefillableFood, FinishLevel,
                     ApplyAchievementsAndTasksProgress, ClaimAchievement, ClaimTask, FoodFestivalMakeDish,
                     FoodFestivalGetAdditionalTimeAfterLoss, FoodFestivalFinishRun>;

namespace detail {
// Matches std::optional itself without const or reference, so T has to be the plain type, as it is
// when deduced in Fill and ToTree.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
// Works the same way for std::vector and lets the two walkers recurse into elements.
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
} // namespace detail

using Tree = nlohmann::ordered_json;

// Integers that take every integer form on the wire, texts of every string form.
inline int32_t SampleInt(int seed) {
    // The minimum is written as a subtraction because 2147483648 does not fit in an int, and the
    // minus sign would be applied only afterwards.
    static const int32_t values[] = {1,     127, 200, 70000, -5, -100, -40000, 2147483647, -2147483647 - 1,
                                     65535, -32};
    // The list repeats after eleven seeds: seed 12 gives index 1 and so 127.
    return values[seed % (sizeof values / sizeof values[0])];
}
inline std::string SampleText(int seed) {
    // Six consecutive seeds run through all the texts. Seed 6 gives the empty text, which must
    // stay distinct from null, and seed 10 gives the one of 300 bytes.
    switch (seed % 6) {
    case 0:
        return "";
    case 1:
        return "کباب"; // UTF-8, fixstr
    case 2:
        return std::string(31, 'x'); // the longest fixstr
    case 3:
        return std::string(32, 'y'); // str8
    case 4:
        return std::string(300, 'z'); // str16
    default:
        return "2024,3,9,23,0,0";
    }
}

// Declared ahead because SampleAction calls it with types from another namespace, where
// argument-dependent lookup would not find it.
template <class T> void Fill(T& value, int& seed);

// The fold runs the lambda once for each type in the pack, and the one whose Key equals the
// argument creates the object. When no key matches, the result is null and the seed stays as it
// was.
template <class... Actions> std::unique_ptr<GameplayActionBase> SampleAction(int key, int& seed) {
    std::unique_ptr<GameplayActionBase> result;
    (
        [&] {
            if (Actions::Key == key) {
                auto action = std::make_unique<Actions>();
                // Filled through the concrete type, since the field table belongs to that type and
                // not to the base.
                Fill(*action, seed);
                action->IsPending = true; // memory only: must not survive a round trip
                result = std::move(action);
            }
        }(),
        ...);
    return result;
}

// An ordinary function, so Fill can create an action without naming the list of action types. It
// advances the caller's seed.
std::unique_ptr<GameplayActionBase> MakeSampleAction(int key, int& seed);

// The seed grows before each value, containers and records included, so neighbouring fields tend
// to differ and a mix-up shows. Sample<GeneralResources>(0) uses 1 for the record itself, 2 for
// Coin and 3 for Gem, which gives 200 and 70000.
template <class T> void Fill(T& value, int& seed) {
    ++seed;
    if constexpr (std::is_same_v<T, bool>) {
        // A boolean gets true whatever the seed, so a field that is lost and falls back to false
        // is noticed.
        value = true;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        value = SampleInt(seed);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(seed % 5); // now and then a number without a member
    } else if constexpr (std::is_same_v<T, float>) {
        // The results are multiples of 0.25, which float32 holds exactly at these small sizes, so
        // trees can be compared without a tolerance. Seed 1 gives -1.75.
        value = static_cast<float>(seed) * 1.25f - 3.0f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = SampleText(seed);
    } else if constexpr (detail::IsOptional<T>::value) {
        // The optional is given a value first, so samples have no null optional; the null state is
        // left to the tests of defaults.
        Fill(value.emplace(), seed);
    } else if constexpr (detail::IsVector<T>::value) {
        value.clear();
        // Two elements are enough to show that both count and order survive.
        for (int i = 0; i < 2; ++i) {
            Fill(value.emplace_back(), seed);
        }
    } else if constexpr (std::is_same_v<T, std::unique_ptr<GameplayActionBase>>) {
        // The key is computed from the seed before the call, and filling the chosen action then
        // advances the same seed.
        value = MakeSampleAction(seed % 15, seed); // key 14 leaves a null element
    } else {
        // Stops the build when a field has a type that no branch above handles.
        static_assert(Record<T>);
        // apply spreads the tuple of fields, and the comma fold visits them from left to right, so
        // the seeds follow the table order and a sample is reproducible.
        std::apply([&](const auto&... field) { (Fill(value.*(field.member), seed), ...); },
                   RecordTraits<T>::fields);
    }
}

// Needed ahead of ActionTree for the same lookup reason as Fill.
template <class T> Tree ToTree(const T& value);

// Gives the pair of key and body, the form in which a union entry is written. As returns null for
// the types that do not fit, so they leave the tree alone; if none fits, it stays null.
template <class... Actions> Tree ActionTree(const GameplayActionBase& action) {
    Tree tree;
    (
        [&] {
            if (const auto* concrete = action.As<Actions>()) {
                tree = Tree::array({Actions::Key, ToTree(*concrete)});
            }
        }(),
        ...);
    return tree;
}

// The counterpart of MakeSampleAction: ToTree has only the base type at hand and needs the
// concrete one to reach its fields.
Tree ToActionTree(const GameplayActionBase& action);

// The structure of a value in memory, built from the field tables alone (not from any
// encoder): records are objects whose keys are in wire order.
template <class T> Tree ToTree(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>) {
        return Tree(value);
    } else if constexpr (std::is_enum_v<T>) {
        // The number is used rather than a member's name, so values without a member can be
        // described too.
        return Tree(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        // Widening to double is exact and matches how the reference decoder delivers floats.
        return Tree(static_cast<double>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        // A null optional becomes JSON null, which is also what nil turns into on the reference
        // side.
        return value ? ToTree(*value) : Tree(nullptr);
    } else if constexpr (detail::IsVector<T>::value) {
        Tree array = Tree::array();
        for (const auto& element : value) {
            array.push_back(ToTree(element));
        }
        return array;
    } else if constexpr (std::is_same_v<T, std::unique_ptr<GameplayActionBase>>) {
        return value ? ToActionTree(*value) : Tree(nullptr);
    } else {
        static_assert(Record<T>);
        // A record of this shape is written as the empty array 90, as EmptyMessage shows, so an
        // empty object would not compare equal.
        if constexpr (RecordTraits<T>::shape == RecordShape::EmptyArray) {
            return Tree::array();
        } else {
            // Started as an object so that a record without fields gives {} and not null.
            Tree object = Tree::object();
            // ordered_json appends new keys in the order of assignment, which carries the table
            // order into the tree.
            std::apply(
                [&](const auto&... field) { ((object[field.name] = ToTree(value.*(field.member))), ...); },
                RecordTraits<T>::fields);
            return object;
        }
    }
}

// A record with every field set, varied by `seed`.
template <class T> T Sample(int seed = 0) {
    T value{};
    // Fill advances the local copy of the seed, so the same argument gives the same sample again.
    Fill(value, seed);
    return value;
}

// Writes the record alone. For a message this is the body without the array and key that Serialize
// puts around it.
template <class T> std::vector<uint8_t> Encode(const T& record) {
    MessagePackWriter writer;
    WriteRecord(writer, record);
    return std::move(writer).ToBytes();
}

template <class T> T Decode(const std::vector<uint8_t>& bytes) {
    MessagePackReader reader(bytes);
    // Value-initialised, so fields whose keys are absent from the input keep their defaults.
    T record{};
    ReadValue(reader, record);
    // A failure here is reported without stopping, because the fatal form of the check cannot be
    // used in a function that returns a value. Errors from ReadValue pass through to the caller.
    EXPECT_TRUE(reader.AtEnd());
    return record;
}

} // namespace recordsamples
