/*
 * Changes static fields of classes from networking, shell, shop, menu and gameplay, resets the
 * engine once, and checks that each field is back at its starting value. A table pairs every field
 * with one function that changes it and one that recognises the fresh value. The first pass checks
 * and changes the rows one by one, and the second checks them all after the reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Networking/AuthenticationManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Runtime.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "menu/MainMenuManager.h"
#include "menu/StagesManager.h"
#include "shell/LoadingSceneManager.h"
#include "shell/SoundManager.h"
#include "shop/InterstitialAdManager.h"
#include "shop/AdNetworksInit.h"
#include "shop/InMenuAdManager.h"
#include "shop/RewardedAdManager.h"
#include "shop/ShopManager.h"
#include "tests/support/EngineTest.h"

namespace {

using Pelmora::Models::Market;
using Pelmora::Models::Stage;

class ResetAllTest : public testsupport::EngineTest {};

// One engine call puts the statics of every floor back to a fresh process's, including those
// of classes that live in a header only (their reset is linked in all the same).
TEST_F(ResetAllTest, PutsTheStaticsOfEveryFloorBack) {
    // Only its address is needed, for the "shop" row. The fresh check of that row runs while this
    // object exists, so constructing a ShopManager must leave Instance null.
    ShopManager shop;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> isFresh;
    };
    // A new row needs a change to a value other than the fresh one, and the fresh value is not
    // always empty or zero: the music volume starts at 1 and the country at "Iran".
    const std::vector<Case> cases = {
        {"server offset",
         [] { ServerTimeManager::TimeDifferenceBetweenServerClient = std::chrono::hours{3}; },
         [] {
             return ServerTimeManager::TimeDifferenceBetweenServerClient == ServerTimeManager::TimeSpan{};
         }},
        {"country", [] { LocationChecker::Country = "Elsewhere"; },
         [] { return LocationChecker::Country == "Iran"; }},
        {"update address", [] { AuthenticationManager::UpdateButtonURL = "https://example.invalid"; },
         [] { return AuthenticationManager::UpdateButtonURL.empty(); }},
        {"market", [] { LoadingSceneManager::Market = Market::Myket; },
         [] { return LoadingSceneManager::Market == Market::CafeBazaar; }},
        {"music volume", [] { SoundManager::MusicVolume = 0.25f; },
         [] { return SoundManager::MusicVolume == 1; }},
        {"in gameplay", [] { GameplayManager::IsInGameplay = true; },
         [] { return !GameplayManager::IsInGameplay; }},
        {"played stage", [] { GameplaySceneInitializer::PlayedStage = Stage::Pizza; },
         [] { return GameplaySceneInitializer::PlayedStage == Stage::Tarvashi; }},
        {"customer tip ratio", [] { CustomerSpot::CustomerTipRatio = 0.5f; },
         [] { return CustomerSpot::CustomerTipRatio == 0; }},
        {"stage list", [] { StagesManager::MustBeInitialized = true; },
         [] { return !StagesManager::MustBeInitialized; }},
        {"menu data sent", [] { MainMenuManager::UseZarinPalPurchaseMethod = true; },
         [] { return !MainMenuManager::UseZarinPalPurchaseMethod; }},
        {"shop", [&shop] { ShopManager::Instance = &shop; }, [] { return ShopManager::Instance == nullptr; }},
        {"bought a pack", [] { InterstitialAdManager::IsBoughtAnyPack = true; },
         [] { return !InterstitialAdManager::IsBoughtAnyPack; }},
        {"ad networks' order", [] { AdNetworksInit::AdNetworksInOrder.push_back(Pelmora::Models::AdNetwork::Admob); },
         [] { return AdNetworksInit::AdNetworksInOrder.empty(); }},
        {"in-menu ad", [] { InMenuAdManager::NextRewardedAdDetails.emplace(); },
         [] { return !InMenuAdManager::NextRewardedAdDetails; }},
        {"interstitial settings", [] { InterstitialAdManager::InterstitialAdConfig.emplace(); },
         [] { return !InterstitialAdManager::InterstitialAdConfig; }},
    };
    for (const auto& c : cases) {
        // Catches a wrong fresh value in the table or one left behind by an earlier test. As the
        // rows run in turn, it also catches a change in one row that touches the field of a later
        // row.
        ASSERT_TRUE(c.isFresh()) << c.name << " is not fresh before the change";
        c.change();
        // Without this a change that does nothing, such as setting the music volume to 1, would
        // let its row pass even if the reset skipped the field.
        ASSERT_FALSE(c.isFresh()) << c.name << " did not change";
    }
    // At this point all the fields in the table are away from their fresh values, so this single
    // call has to restore them together.
    engine::Runtime::ResetAll();
    for (const auto& c : cases) {
        // EXPECT keeps the loop going, so one run names each field that was not restored.
        EXPECT_TRUE(c.isFresh()) << c.name;
    }
}

} // namespace
