#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "engine/Signal.h"

// The wallet: the encrypted preferences "Coin" and "Gem" are the values; this is their
// only writer. Sums saturate at the int32 bounds.
class GeneralResourcesManager {
public:
    static constexpr const char* CoinKey = "Coin";
    static constexpr const char* GemKey = "Gem";

    // The start values of a new player; stored values stay.
    static void Initialize();
    static void Initialize(int32_t coin, int32_t gem);

    static bool
    CheckHasEnoughResources(const std::optional<Pelmora::Models::GeneralResources>& generalResources,
                            bool showNotEnoughResourcesMessage);
    static bool CheckHasEnoughResources(int32_t requriedCoin, int32_t requriedGem,
                                        bool showNotEnoughResourcesMessage);

    static void GiveRewardToPlayer(const std::optional<Pelmora::Models::GeneralResources>& generalResources);
    static void GiveRewardToPlayer(int32_t coinAmount, int32_t gemAmount);

    static void
    DecreasePlayerResources(const std::optional<Pelmora::Models::GeneralResources>& generalResources);
    static void DecreasePlayerResources(int32_t coin, int32_t gem);

    // The build's start values of a new player.
    static int32_t StartCoins();
    static int32_t StartGems();

    static int32_t SaturatingAdd(int32_t a, int64_t b);

    // Signals to the floors above (subscribers run at once, by order):
    // A payment lowered the wallet (raised after both values are stored). Order 0: the
    // main menu's header shows the new values.
    static engine::Signal<>& ResourcesChanged();
    // Coins were credited (raised right after the coins are stored, before any gems are).
    // Order 0: the achievements count the coins won.
    static engine::Signal<int32_t>& CoinsCredited();

    enum class Currency { Coin, Gem };
    // A price asked for more than the wallet holds and the caller wants the player told.
    // Order 0: the shop offers its page of that currency in a dialog. With no subscriber the
    // wallet logs `NoDialogWarning`.
    static engine::Signal<Currency>& NotEnoughResources();
    static constexpr const char* NoDialogWarning = "Not enough resources, and no dialog to say so";
};
