/*
 * Works out a run's rewards in stages: the reached milestone is found, the run after the first
 * dish gets a fixed set, and other runs get the guaranteed materials followed by weighted rolls.
 * Materials from both stages go through GenerateRawMaterialReward, which prefers ones the run does
 * not have yet. Random numbers come from one static generator, replaced at the start of each
 * randomly rewarded run and created on demand otherwise.
 */
#include "festival/FoodFestivalFinishRunRewardsGenerator.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "festival/FoodFestivalManager.h"

using namespace Pelmora::Models;

namespace {

// Returns the last match in list order, so the milestones must be sorted by rising
// RequiredCustomers. With 5, 10 and 20, serving 12 gives the one for 10, and serving 3 gives null.
// The pointer is valid only while the list is.
const FoodFestivalMilestone* ReachedMilestone(const std::vector<FoodFestivalMilestone>& milestones, int32_t served) {
    const FoodFestivalMilestone* reached = nullptr;
    for (const FoodFestivalMilestone& milestone : milestones) {
        if (milestone.RequiredCustomers <= served) {
            reached = &milestone;
        }
    }
    return reached;
}

// The player's first run after making the first dish: nothing held yet.
bool IsFirstRunAfterFirstDish() {
    if (FoodFestivalManager::MadeDishesIds.size() != 1) {
        return false;
    }
    // An empty list also counts as nothing held, because all_of is true for an empty range.
    return std::all_of(FoodFestivalManager::RawMaterialsRemainingCount.begin(),
                       FoodFestivalManager::RawMaterialsRemainingCount.end(),
                       [](const FoodFestivalRawMaterialCount& held) { return held.Count == 0; });
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits and then clamped, so 2147483647 + 5 stays 2147483647 instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

void FoodFestivalFinishRunRewardsGenerator::GenerateRewards(FoodFestivalFinishRun& run) {
    // Done before the early returns, so a run without rewards carries an empty list rather than
    // none.
    if (!run.RawMaterialRewards) {
        run.RawMaterialRewards.emplace();
    }
    const auto& festival = FoodFestivalManager::FoodFestivalData;
    if (!festival || !festival->FoodFestivalConfig || !festival->FoodFestivalConfig->Milestones) {
        engine::Log::Error("FoodFestivalFinishRunRewardsGenerator: no festival is held; the run gets no rewards");
        return;
    }
    const FoodFestivalConfig& config = *festival->FoodFestivalConfig;
    const FoodFestivalMilestone* milestone = ReachedMilestone(*config.Milestones, run.ServedCustomers);
    if (!milestone) {
        return;
    }

    // The first run after the first dish gives exactly what the second dish needs.
    if (IsFirstRunAfterFirstDish()) {
        // Index 1 is the second dish. This path returns before the rolls, so it adds no coins or
        // gems and draws no random numbers.
        if (config.Dishes && config.Dishes->size() >= 2) {
            for (const FoodFestivalRawMaterialCount& need :
                 (*config.Dishes)[1].RequiredRawMaterials.value_or(std::vector<FoodFestivalRawMaterialCount>{})) {
                run.RawMaterialRewards->push_back({need.Id, need.Count});
            }
            return;
        }
        engine::Log::Error("FoodFestivalFinishRunRewardsGenerator: the festival has no second dish; "
                           "the first run gets the milestone's rewards");
    }

    NewGenerator();
    // Negative counts become 0; otherwise subtracting them below would add rolls.
    const int32_t guaranteedRare = std::max(0, milestone->GuaranteedRareRawMaterials);
    const int32_t guaranteedEpic = std::max(0, milestone->GuaranteedEpicRawMaterials);
    for (int32_t i = 0; i < guaranteedRare; ++i) {
        GenerateRawMaterialReward(run, FoodFestivalRawMaterialRarity::Rare, 1, 1);
    }
    for (int32_t i = 0; i < guaranteedEpic; ++i) {
        GenerateRawMaterialReward(run, FoodFestivalRawMaterialRarity::Epic, 1, 1);
    }
    // The guaranteed materials use up part of RewardsCount: 5 with one rare and one epic leaves 3
    // rolls. If they exceed it the result is negative and the loop does not run.
    const int64_t rolls = static_cast<int64_t>(milestone->RewardsCount) - guaranteedRare - guaranteedEpic;
    static const std::vector<FoodFestivalMilestoneReward> noRewards;
    const std::vector<FoodFestivalMilestoneReward>& rewards = milestone->Rewards ? *milestone->Rewards : noRewards;

    int64_t counted = 0;
    int32_t repeated = 0;
    // A pick of a coin or gem already given does not count and is rolled again, up to
    // the bound; then it counts as a roll that gave nothing.
    auto repeat = [&] {
        if (++repeated >= MaxRepeatedRolls) {
            engine::Log::Warning(RepeatedRollsLog);
            ++counted;
            repeated = 0;
        }
    };
    auto count = [&] {
        ++counted;
        repeated = 0;
    };
    while (counted < rolls) {
        float r = Generator().NextFloat();
        const FoodFestivalMilestoneReward* picked = nullptr;
        // Walks the chances as consecutive slices. With 0.5 and 0.3, r = 0.6 misses the first,
        // becomes 0.1 and picks the second; r = 0.9 passes both and picks nothing.
        for (const FoodFestivalMilestoneReward& reward : rewards) {
            if (reward.Chance == 0) {
                continue;
            }
            if (r < reward.Chance) {
                picked = &reward;
                break;
            }
            r -= reward.Chance;
        }
        if (!picked) {
            // Chances that add up to less than the range of r leave room for an empty roll, which
            // is used up like any other.
            count();
            continue;
        }
        switch (picked->RewardType) {
        case FoodFestivalMilestoneRewardType::Gem:
            // Zero stands for "not given yet", so gems are set by one roll and later picks go to
            // repeat; coins work the same way.
            if (run.GemReward == 0) {
                run.GemReward = Generator().RangeInclusive(picked->MinAmount, picked->MaxAmount);
                count();
            } else {
                repeat();
            }
            break;
        case FoodFestivalMilestoneRewardType::CommonRawMaterial:
            GenerateRawMaterialReward(run, FoodFestivalRawMaterialRarity::Common, picked->MinAmount, picked->MaxAmount);
            // Counts even when no material of the rarity exists, so such a milestone cannot loop
            // forever.
            count();
            break;
        case FoodFestivalMilestoneRewardType::RareRawMaterial:
            GenerateRawMaterialReward(run, FoodFestivalRawMaterialRarity::Rare, picked->MinAmount, picked->MaxAmount);
            count();
            break;
        case FoodFestivalMilestoneRewardType::EpicRawMaterial:
            GenerateRawMaterialReward(run, FoodFestivalRawMaterialRarity::Epic, picked->MinAmount, picked->MaxAmount);
            count();
            break;
        case FoodFestivalMilestoneRewardType::Coin:
        // A reward type not listed above is treated as coins.
        default:
            if (run.CoinReward == 0) {
                run.CoinReward = Generator().RangeInclusive(picked->MinAmount, picked->MaxAmount);
                count();
            } else {
                repeat();
            }
            break;
        }
    }
}

void FoodFestivalFinishRunRewardsGenerator::GenerateRawMaterialReward(FoodFestivalFinishRun& run,
                                                                      FoodFestivalRawMaterialRarity rarity,
                                                                      int32_t minAmount, int32_t maxAmount) {
    if (!run.RawMaterialRewards) {
        run.RawMaterialRewards.emplace();
    }
    const auto& festival = FoodFestivalManager::FoodFestivalData;
    std::vector<std::pair<int32_t, int32_t>> candidates;  // (order key, raw-material id)
    if (festival && festival->FoodFestivalConfig && festival->FoodFestivalConfig->RawMaterials) {
        for (const FoodFestivalRawMaterial& rawMaterial : *festival->FoodFestivalConfig->RawMaterials) {
            if (rawMaterial.Rarity == rarity) {
                // A random key per candidate, sorted below, shuffles them. The stable sort keeps
                // equal keys in config order, so the same random sequence gives the same result.
                candidates.emplace_back(Generator().NextNonNegative(), rawMaterial.Id);
            }
        }
    }
    if (candidates.empty()) {
        engine::Log::Warning(NoCandidateLog);
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<FoodFestivalRawMaterialCount>& rewards = *run.RawMaterialRewards;
    auto entryOf = [&rewards](int32_t id) {
        return std::find_if(rewards.begin(), rewards.end(),
                            [id](const FoodFestivalRawMaterialCount& entry) { return entry.Id == id; });
    };
    // If the shuffled order is 7, 3 and the run already has 7, then 3 gets a new entry.
    for (const auto& candidate : candidates) {
        if (entryOf(candidate.second) == rewards.end()) {
            rewards.push_back({candidate.second, Generator().RangeInclusive(minAmount, maxAmount)});
            return;
        }
    }
    // The loop found an entry for every candidate, so this search cannot come back empty and the
    // iterator can be used directly.
    auto first = entryOf(candidates.front().second);
    first->Count = SaturatingAdd(first->Count, Generator().RangeInclusive(minAmount, maxAmount));
}

// Takes effect when the next generator is made; one already held stays in use until then.
void FoodFestivalFinishRunRewardsGenerator::SetRandomFactory(RandomFactory factory) {
    _randomFactory = std::move(factory);
}

engine::RandomGenerator& FoodFestivalFinishRunRewardsGenerator::Generator() {
    // Needed because GenerateRawMaterialReward can be called without GenerateRewards. The returned
    // reference lasts until the generator is replaced or reset.
    if (!_random) {
        NewGenerator();
    }
    return *_random;
}

void FoodFestivalFinishRunRewardsGenerator::NewGenerator() {
    _random = _randomFactory ? _randomFactory() : nullptr;
    // Covers both an unset factory and one that returns null, so a generator is held afterwards.
    if (!_random) {
        _random = std::make_unique<engine::RandomGenerator>();
    }
}

void FoodFestivalFinishRunRewardsGenerator::ResetStatics() {
    // Drops the factory along with the generator, so a custom source of randomness does not
    // outlast the reset.
    _random.reset();
    _randomFactory = {};
}

namespace {
const engine::StaticReset resetStatics{[] { FoodFestivalFinishRunRewardsGenerator::ResetStatics(); }};
}
