/*
 * Runs the menu's video-ad section, from waiting for the login to paying the reward. Initialize
 * draws the section from the static NextRewardedAdDetails and starts AvailabilityRoutine, which
 * either loads an ad or sleeps until the offered time and calls Initialize again. After a shown
 * ad, the reply's details replace the old ones and the section is rebuilt, which closes the loop.
 */
#include "shop/InMenuAdManager.h"

#include <chrono>
#include <stdexcept>

#include "Models/GetInMenuAdRewardResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "shop/RewardedAdManager.h"
#include "shop/ShopRewards.h"
#include "shop/ShopManager.h"
#include "state/GeneralResourcesManager.h"

namespace M = Pelmora::Models;

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void ShowShopOverlay(bool shown) {
    if (ShopManager::Instance) ShopManager::Instance->UpdateShopLoadingUI(shown);
}
} // namespace

void InMenuAdManager::Awake() { Instance = this; }

// Clears Instance only if it still points here, so destroying an old section after a new one's
// Awake leaves the new one registered.
void InMenuAdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InMenuAdManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine InMenuAdManager::StartRoutine() {
    SetVideoAdStatus(NoInternetKey);
    co_await engine::WaitUntil{[] { return AuthenticationManager::IsAuthenticated(); }};
    Initialize();
}

void InMenuAdManager::Initialize() {
    // Comes before the early returns, so a section that gets hidden leaves no routine behind to
    // change its status later.
    StopCoroutine(_availability);
    if (!NextRewardedAdDetails || !NextRewardedAdDetails->AvailableAtDateTimeString) {
        Show(_root, false);
        return;
    }
    engine::Clock::TimePoint availableAt;
    try {
        availableAt = ServerTimeManager::SyncTimeWithServer(*NextRewardedAdDetails->AvailableAtDateTimeString);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("InMenuAdManager: unreadable availability time: ") + e.what());
        Show(_root, false);
        return;
    }
    // The exact moment counts as available, the same test as in AvailabilityRoutine.
    const bool available = availableAt <= engine::Clock::LocalNow();
    Show(_availableObject, available);
    Show(_notAvailableObject, !available);
    if (_showAdButton) _showAdButton->interactable = available;

    const M::GeneralResources rewards = NextRewardedAdDetails->Rewards.value_or(M::GeneralResources{});
    if (_rewardsTextLocalize) {
        // Picks the text by what is paid: 0 coins and 2 gems give video_ad_reward_2 with "2", 50
        // coins and 0 gems give video_ad_reward_1 with "50", and both give video_ad_reward_3,
        // coins first.
        if (rewards.Coin <= 0) {
            _rewardsTextLocalize->SetKey("video_ad_reward_2", {std::to_string(rewards.Gem)});
        } else if (rewards.Gem <= 0) {
            _rewardsTextLocalize->SetKey("video_ad_reward_1", {std::to_string(rewards.Coin)});
        } else {
            _rewardsTextLocalize->SetKey("video_ad_reward_3", {std::to_string(rewards.Coin), std::to_string(rewards.Gem)});
        }
    }
    _availability = StartCoroutine(AvailabilityRoutine(availableAt));
    Show(_root, true);
}

engine::Routine InMenuAdManager::AvailabilityRoutine(engine::Clock::TimePoint availableAt) {
    if (availableAt <= engine::Clock::LocalNow()) {
        RewardedAdManager::RequestRewardedAd(M::AdPlacement::InMenu);
        SetVideoAdStatus(LoadingKey);
        co_await engine::WaitUntil{[] { return RewardedAdManager::IsAdReady(M::AdPlacement::InMenu); }};
        SetVideoAdStatus(ReadyKey);
        co_return;
    }
    SetVideoAdStatus(NoMoreAdsTodayKey);
    // The cast cuts off fractions. With 90.7 seconds left it waits 90; the rebuild then finds
    // about 0.7, which becomes 0, and goes on frame by frame until the time has come.
    const auto wait = std::chrono::duration_cast<std::chrono::seconds>(availableAt - engine::Clock::LocalNow());
    // Whole seconds of the device clock; a wait of none still gives up this frame.
    const float seconds = static_cast<float>(wait.count());
    if (seconds > 0) {
        co_await engine::WaitForSecondsRealtime{seconds};
    } else {
        co_await engine::NextFrame{};
    }
    // Has to stay the last step: Initialize stops the routine in _availability, which is this one.
    Initialize();
}

// The billboard is lit for ReadyKey alone; any other status switches it off.
void InMenuAdManager::SetVideoAdStatus(const std::string& key) {
    _status = key;
    if (_statusTextLocalize) _statusTextLocalize->SetKey(key);
    if (_billboardStatusTextLocalize) _billboardStatusTextLocalize->SetKey(key);
    Show(_billboardOn, key == ReadyKey);
    Show(_billboardOff, key != ReadyKey);
}

void InMenuAdManager::OnShowAdButtonClick() {
    ShowShopOverlay(true);
    // The section may be destroyed while the ad plays. The callback checks this reference before
    // touching the section, and the reward is paid either way.
    engine::Ref<InMenuAdManager> self(this);
    RewardedAdManager::ShowRewardedAd<M::GetInMenuAdRewardResponse>(
        M::AdPlacement::InMenu,
        [self](const M::GetInMenuAdRewardResponse& reply) {
            // The reward is what the section offered, confirmed by the server's answer.
            const M::GeneralResources rewards =
                NextRewardedAdDetails ? NextRewardedAdDetails->Rewards.value_or(M::GeneralResources{}) : M::GeneralResources{};
            GeneralResourcesManager::GiveRewardToPlayer(rewards.Coin, rewards.Gem);
            if (self && self->_rewardsTextLocalize) {
                const engine::Vector3 from = self->_rewardsTextLocalize->transform().position();
                ShopRewards::Claimed().Raise(rewards.Coin > 0 ? std::optional(from) : std::nullopt,
                                             rewards.Gem > 0 ? std::optional(from) : std::nullopt);
            }
            // Replaced only after the payment, since the reward above is read from the old
            // details. Initialize must follow to show the new offer.
            NextRewardedAdDetails = reply.NextRewardedAdDetails;
            if (self) self->Initialize();
            ShowShopOverlay(false);
        },
        [] { ShowShopOverlay(false); });
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    InMenuAdManager::Instance = nullptr;
    InMenuAdManager::NextRewardedAdDetails.reset();
}};
} // namespace
