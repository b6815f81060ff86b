/*
 * Reads and changes the two stored wallet totals and tells subscribers about rewards, payments and
 * prices that cannot be met. Paying takes two steps: the caller tests the price with
 * CheckHasEnoughResources and then calls DecreasePlayerResources, which logs a shortage but does
 * not refuse it. Changes that concern both totals run in a preference batch, so coins and gems are
 * stored together or not at all. A reward raises CoinsCredited, a payment ResourcesChanged.
 */
#include "state/GeneralResourcesManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerPrefsManager.h"

namespace {

constexpr int32_t StartCoins_ = PELMORA_START_COINS;
constexpr int32_t StartGems_ = PELMORA_START_GEMS;

// A batch rolled back (an exception, a save the disk refused) restores the wallet: the
// headers read it again.
void RefreshAfterRollback() {
    // Each writer that opens a batch calls this before its first write, so the refresh is
    // registered before there is anything to undo.
    engine::PlayerPrefs::OnRollback(&GeneralResourcesManager::ResourcesChanged(),
                                    [] { GeneralResourcesManager::ResourcesChanged().Raise(); });
}

void ShowNotEnoughResources(GeneralResourcesManager::Currency currency) {
    if (GeneralResourcesManager::NotEnoughResources().Raise(currency) == 0) {
        engine::Log::Warning(GeneralResourcesManager::NoDialogWarning);
    }
}

} // namespace

engine::Signal<>& GeneralResourcesManager::ResourcesChanged() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<int32_t>& GeneralResourcesManager::CoinsCredited() {
    static engine::Signal<int32_t> signal;
    return signal;
}

engine::Signal<GeneralResourcesManager::Currency>& GeneralResourcesManager::NotEnoughResources() {
    static engine::Signal<Currency> signal;
    return signal;
}

// The sum is taken in 64 bits, where two int32-sized amounts cannot overflow, and then clamped:
// 2147483000 + 1000 gives 2147483647 instead of wrapping to a negative total.
int32_t GeneralResourcesManager::SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t GeneralResourcesManager::StartCoins() {
    return StartCoins_;
}
int32_t GeneralResourcesManager::StartGems() {
    return StartGems_;
}

// Each key is handled on its own, so a player with stored coins but no gem entry gets just the
// start gems.
void GeneralResourcesManager::Initialize() {
    PlayerPrefsManager::SetIntIfNotExists(CoinKey, StartCoins_);
    PlayerPrefsManager::SetIntIfNotExists(GemKey, StartGems_);
}

// Overwrites both totals as given, without clamping. ResourcesChanged is raised here only through
// a rollback.
void GeneralResourcesManager::Initialize(int32_t coin, int32_t gem) {
    engine::PlayerPrefsBatch batch; // both totals or neither
    RefreshAfterRollback();
    PlayerPrefsManager::SetInt(CoinKey, coin);
    PlayerPrefsManager::SetInt(GemKey, gem);
}

bool GeneralResourcesManager::CheckHasEnoughResources(
    const std::optional<Pelmora::Models::GeneralResources>& generalResources,
    bool showNotEnoughResourcesMessage) {
    if (!generalResources) {
        return true; // no price
    }
    return CheckHasEnoughResources(generalResources->Coin, generalResources->Gem,
                                   showNotEnoughResourcesMessage);
}

bool GeneralResourcesManager::CheckHasEnoughResources(int32_t requriedCoin, int32_t requriedGem,
                                                      bool showNotEnoughResourcesMessage) {
    // Gems first: a price short of both offers only the gem page.
    if (PlayerPrefsManager::GetInt(GemKey) < requriedGem) {
        if (showNotEnoughResourcesMessage) {
            ShowNotEnoughResources(Currency::Gem);
        }
        return false;
    }
    // An exact match is enough: 100 coins cover a price of 100. This is reached only when the gems
    // suffice, so one call reports at most one currency. Nothing is reserved or paid.
    if (PlayerPrefsManager::GetInt(CoinKey) >= requriedCoin) {
        return true;
    }
    if (showNotEnoughResourcesMessage) {
        ShowNotEnoughResources(Currency::Coin);
    }
    return false;
}

void GeneralResourcesManager::GiveRewardToPlayer(
    const std::optional<Pelmora::Models::GeneralResources>& generalResources) {
    if (generalResources) {
        GiveRewardToPlayer(generalResources->Coin, generalResources->Gem);
    }
}

// Amounts below 1 are skipped, so a negative reward never lowers the wallet.
void GeneralResourcesManager::GiveRewardToPlayer(int32_t coinAmount, int32_t gemAmount) {
    engine::PlayerPrefsBatch batch; // the reward and the progress it reports are one commit
    RefreshAfterRollback();
    if (coinAmount >= 1) {
        PlayerPrefsManager::SetInt(CoinKey, SaturatingAdd(PlayerPrefsManager::GetInt(CoinKey), coinAmount));
        // Reports the amount granted, not the growth of the total: with 2147483600 coins, a reward
        // of 100 stores 2147483647 but still reports 100. The batch is still open while
        // subscribers run.
        CoinsCredited().Raise(coinAmount);
    }
    if (gemAmount >= 1) {
        PlayerPrefsManager::SetInt(GemKey, SaturatingAdd(PlayerPrefsManager::GetInt(GemKey), gemAmount));
    }
}

void GeneralResourcesManager::DecreasePlayerResources(
    const std::optional<Pelmora::Models::GeneralResources>& generalResources) {
    if (generalResources) {
        DecreasePlayerResources(generalResources->Coin, generalResources->Gem);
    }
}

void GeneralResourcesManager::DecreasePlayerResources(int32_t coin, int32_t gem) {
    // A free price writes nothing and raises no signal.
    if (coin == 0 && gem == 0) {
        return;
    }
    if (coin < 0 || gem < 0) {
        engine::Log::Error("GeneralResourcesManager: a price with a negative part: " + std::to_string(coin) +
                           " coins, " + std::to_string(gem) + " gems");
    }
    // Widened before the negation, because negating the lowest int32 would overflow. Both new
    // totals are worked out before either is written.
    int32_t coins = SaturatingAdd(PlayerPrefsManager::GetInt(CoinKey), -static_cast<int64_t>(coin));
    int32_t gems = SaturatingAdd(PlayerPrefsManager::GetInt(GemKey), -static_cast<int64_t>(gem));
    if (coins < 0 || gems < 0) {
        // The callers test the price first; the server's totals settle any difference.
        engine::Log::Error("GeneralResourcesManager: the wallet goes below zero");
    }
    {
        engine::PlayerPrefsBatch batch; // both parts of the price or neither
        RefreshAfterRollback();
        PlayerPrefsManager::SetInt(CoinKey, coins);
        PlayerPrefsManager::SetInt(GemKey, gems);
    }
    // Raised after the inner block has closed its batch, so subscribers read both new totals and
    // their own writes are not part of it.
    ResourcesChanged().Raise();
}
