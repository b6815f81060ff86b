/*
 * Keeps one list of rewarded ad slots for the process and shows ads from it. Start builds the
 * list, and a coroutine waits for the login before it drops and orders the slots by their
 * network's position; requests, readiness checks and shows then walk the list, filtered by
 * placement. A show that fails moves on to the next matching slot until the list ends. The list
 * and its sorted flag are static, so they outlive the component, and a later manager rebuilds them
 * when the list is empty or unsorted.
 */
#include "shop/RewardedAdManager.h"

#include <algorithm>

#include "Networking/AuthenticationManager.h"
#include "engine/Runtime.h"
#include "shell/DialogPopup.h"
#include "shop/AdNetworksInit.h"
#include "shop/AdiveryRewardedAdPlacement.h"
#include "shop/AdmobRewardedAdPlacement.h"
#include "shop/TapsellRewardedAdPlacement.h"

namespace M = Pelmora::Models;

namespace {
// AddPlacements pairs entry i with AdiveryPlacementIds[i] and TapsellZoneIds[i], so a change of
// order here needs the same change in both id tables.
constexpr std::array<M::AdPlacement, 4> RewardedPlacements = {
    M::AdPlacement::InMenu, M::AdPlacement::SkipRestaurantItemUpgradeDuration, M::AdPlacement::UpgradeKitchenItem,
    M::AdPlacement::AfterWinLevel};
} // namespace

void RewardedAdManager::Awake() { Instance = this; }

void RewardedAdManager::OnDestroy() {
    // A newer manager may have set Instance in its Awake before the old one is destroyed; its
    // pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void RewardedAdManager::Start() {
    // Built once per process; again only when the sort left nothing, or when the manager
    // that waited for the login went before it came.
    if (_rewardedAdPlacements.empty() || !_isSorted) {
        StartCoroutine(BuildAndSortRoutine());
    }
}

engine::Routine RewardedAdManager::BuildAndSortRoutine() {
    // Added before the wait, so until the login the slots stand in build order: Adivery, Tapsell,
    // AdMob.
    AddPlacements();
    co_await engine::WaitUntil{[] { return AuthenticationManager::IsAuthenticated(); }};
    SortPlacements();
}

void RewardedAdManager::AddPlacements() {
    // A rebuild after an unfinished first attempt would otherwise list each slot twice.
    _rewardedAdPlacements.clear();
    _isSorted = false;
    for (size_t i = 0; i < RewardedPlacements.size(); ++i) {
        _rewardedAdPlacements.push_back(
            std::make_shared<AdiveryRewardedAdPlacement>(RewardedPlacements[i], AdSettings::AdiveryPlacementIds[i]));
    }
    for (size_t i = 0; i < RewardedPlacements.size(); ++i) {
        _rewardedAdPlacements.push_back(
            std::make_shared<TapsellRewardedAdPlacement>(RewardedPlacements[i], AdSettings::TapsellZoneIds[i]));
    }
    for (M::AdPlacement placement : RewardedPlacements) {
        _rewardedAdPlacements.push_back(
            std::make_shared<AdmobRewardedAdPlacement>(placement, AdSettings::AdmobRewardedAdUnitId));
    }
}

void RewardedAdManager::SortPlacements() {
    // A negative position drops the network's slots. If none remain, the list stays empty and the
    // next manager's Start builds it again.
    std::erase_if(_rewardedAdPlacements, [](const auto& p) { return AdNetworksInit::Position(p->AdNetwork()) < 0; });
    // Stable, so the slots of one network keep their build order. With AdMob at 0, Adivery at 1
    // and Tapsell at -1, the 12 slots become 8: four of AdMob, then four of Adivery.
    std::stable_sort(_rewardedAdPlacements.begin(), _rewardedAdPlacements.end(), [](const auto& a, const auto& b) {
        return AdNetworksInit::Position(a->AdNetwork()) < AdNetworksInit::Position(b->AdNetwork());
    });
    _isSorted = true;
}

void RewardedAdManager::RequestRewardedAd(M::AdPlacement placement) {
    // A copy: a request may answer at once and change nothing here, but stay safe.
    auto placements = _rewardedAdPlacements;
    for (const auto& p : placements) {
        if (p->AdPlacement() == placement) p->RequestAd();
    }
}

bool RewardedAdManager::IsAdReady(M::AdPlacement placement) {
    return std::any_of(_rewardedAdPlacements.begin(), _rewardedAdPlacements.end(),
                       [placement](const auto& p) { return p->AdPlacement() == placement && p->IsAdReady(); });
}

void RewardedAdManager::Show(M::AdPlacement placement, Watched onWatched, std::function<void()> onClose) {
    if (!ServerManager::IsConnectedToServer()) {
        if (onClose) onClose();
        return;
    }
    TryFrom(0, placement, std::make_shared<Watched>(std::move(onWatched)),
            std::make_shared<std::function<void()>>(std::move(onClose)));
}

void RewardedAdManager::TryFrom(size_t index, M::AdPlacement placement, std::shared_ptr<Watched> onWatched,
                                std::shared_ptr<std::function<void()>> onClose) {
    // The search starts at `index` and takes the first slot of the placement. With matches at 0, 4
    // and 8, a failure at 0 resumes from 1 and finds 4, then 8; a failure there resumes from 9,
    // finds nothing and shows the no-ad message.
    std::shared_ptr<RewardedAdPlacement> entry;
    size_t j = index;
    for (; j < _rewardedAdPlacements.size(); ++j) {
        if (_rewardedAdPlacements[j]->AdPlacement() == placement) {
            entry = _rewardedAdPlacements[j];
            break;
        }
    }
    if (!entry) {
        ShowNoAdMessage();
        return;
    }
    const M::AdNetwork network = entry->AdNetwork();
    // One report per show, whatever a network calls back: a reward is granted once per ad
    // watched to the end.
    auto rewarded = std::make_shared<bool>(false);
    // Shared by the close and the failure callback: the first of them settles this attempt, so a
    // failure reported after the close does not start another ad. The reward has its own flag and
    // counts whether it comes before or after the close.
    auto ended = std::make_shared<bool>(false);
    entry->ShowAd(
        [onWatched, network, rewarded] {
            if (*rewarded) return;
            *rewarded = true;
            if (*onWatched) (*onWatched)(network);
        },
        [onClose, ended] {
            if (*ended) return;
            *ended = true;
            if (*onClose) (*onClose)();
        },
        [j, placement, onWatched, onClose, ended] {
            if (*ended) return;
            *ended = true;
            TryFrom(j + 1, placement, onWatched, onClose);
        });
}

void RewardedAdManager::ShowNoAdMessage() {
    if (!DialogPopup::Instance) {
        engine::Log::Warning("RewardedAdManager: no dialog to say that no ad is available");
        return;
    }
    DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, NoAdTitleKey,
                                                     NoAdDescriptionKey, {});
}

void RewardedAdManager::ResetStatics() {
    _rewardedAdPlacements.clear();
    _isSorted = false;
    Instance = nullptr;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { RewardedAdManager::ResetStatics(); }};
} // namespace
