/*
 * Keeps the festival record and the player's stock in statics mirrored in PlayerPrefs, and drives
 * the main menu's badge, start popup and festival menu from them. Start reads the cache and acts
 * on it without waiting for the server; a reply then goes through OnDataReceived, which replaces
 * the record and, when the player's data was asked for, the stock. Finished runs and made dishes
 * change the same statics and store keys. Both the cached record and the server's pass Checked
 * before they reach FoodFestivalData, so code that reads its lists can count on the rules in
 * ValidationError.
 */
#include "festival/FoodFestivalManager.h"

#include <algorithm>
#include <set>

#include "Models/FoodFestivalMakeDish.h"
#include "Models/GetFoodFestivalDataRequest.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "festival/FoodFestivalBadge.h"
#include "festival/FoodFestivalMenu.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "shell/DialogPopup.h"
#include "shell/ImageAssetManager.h"
#include "shell/Popup.h"
#include "shell/ProjectExtensions.h"
#include "state/GameplayActionsManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;
using namespace engine;

// Returns the first problem found, in an order that matters: each list is known to be present
// before it is dereferenced, and the ids and tiers are gathered before the checks that look them
// up.
std::string FoodFestivalManager::ValidationError(const M::FoodFestival& festival) {
    if (!festival.EndDateTimeString) return "no end time";
    if (!festival.FoodFestivalConfig) return "no config";
    const M::FoodFestivalConfig& config = *festival.FoodFestivalConfig;
    if (!config.RawMaterials || !config.Dishes || !config.OrderTiers || !config.ItemsInitialLevels)
        return "raw materials, dishes, order tiers or item levels missing";
    if (!config.DifficultyLevels || config.DifficultyLevels->empty()) return "no difficulty level";
    if (!config.Milestones || config.Milestones->empty()) return "no milestone";
    if (config.Milestones->back().RequiredCustomers <= 0) return "the last milestone needs no customers";
    if (!config.AdditionalTimeAfterLossOffers || config.AdditionalTimeAfterLossOffers->empty())
        return "no additional-time offer";

    // Dishes name raw materials by id: with ids 1 and 2 defined, a dish that needs 3 makes the
    // whole festival unplayable. A dish with no list of needs passes.
    std::set<int32_t> rawMaterialIds;
    for (const M::FoodFestivalRawMaterial& rawMaterial : *config.RawMaterials) rawMaterialIds.insert(rawMaterial.Id);
    for (const M::FoodFestivalDish& dish : *config.Dishes) {
        for (const M::FoodFestivalRawMaterialCount& need : dish.RequiredRawMaterials.value_or(
                 std::vector<M::FoodFestivalRawMaterialCount>{})) {
            if (!rawMaterialIds.contains(need.Id))
                return "dish " + std::to_string(dish.Id) + " needs unknown raw material " + std::to_string(need.Id);
        }
    }

    std::set<int32_t> tiersWithOrders;
    for (const M::FoodFestivalOrderTier& tier : *config.OrderTiers) {
        // A tier without orders counts as undefined, so a combination of tiers 1 and 2 fails when
        // tier 2 has an empty list.
        if (tier.Orders && !tier.Orders->empty()) tiersWithOrders.insert(tier.Tier);
    }
    for (const M::FoodFestivalDifficultyLevel& level : *config.DifficultyLevels) {
        const std::string name = "difficulty level " + std::to_string(level.Level);
        if (level.Level < 0) return name + " has a negative number";
        if (!level.CustomerServedBonusTimes || level.CustomerServedBonusTimes->empty())
            return name + " has no served bonus times";
        if (!level.DelayCustomerTimeInterval || level.DelayCustomerTimeInterval->size() < 2)
            return name + " has no pause interval";
        // The interval is read as low end, then high end: 2 and 5 pass, 5 and 2 fail, and equal
        // ends pass. The size test above must run first; entries past the second are not looked
        // at.
        if ((*level.DelayCustomerTimeInterval)[0] > (*level.DelayCustomerTimeInterval)[1])
            return name + " has a pause interval upside down";
        if (!level.OrderTierCombinations || level.OrderTierCombinations->empty())
            return name + " has no order tier combination";
        for (const std::vector<int32_t>& combination : *level.OrderTierCombinations) {
            if (combination.empty()) return name + " has an empty order tier combination";
            for (int32_t tier : combination) {
                if (!tiersWithOrders.contains(tier)) return name + " uses tier " + std::to_string(tier) + " without orders";
            }
        }
    }
    return {};
}

bool FoodFestivalManager::IsFestivalHeldAndRunning(engine::Clock::TimePoint now) {
    if (!FoodFestivalData) return false;
    // An end time that makes EndDateTime throw invalid_argument counts as a festival that is not
    // running, not as an error for the caller. The comparison is strict, so at the exact end the
    // festival no longer runs.
    try {
        return FoodFestivalData->EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient) > now;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool FoodFestivalManager::IsFestivalHeldAndRunning() { return IsFestivalHeldAndRunning(engine::Clock::LocalNow()); }

const M::FoodFestivalRawMaterial* FoodFestivalManager::FindRawMaterial(int32_t id) {
    if (!FoodFestivalData || !FoodFestivalData->FoodFestivalConfig || !FoodFestivalData->FoodFestivalConfig->RawMaterials)
        return nullptr;
    for (const M::FoodFestivalRawMaterial& rawMaterial : *FoodFestivalData->FoodFestivalConfig->RawMaterials) {
        // The pointer reaches into FoodFestivalData, so it goes stale when the next reply replaces
        // the record; use it at once and do not store it.
        if (rawMaterial.Id == id) return &rawMaterial;
    }
    return nullptr;
}

int32_t FoodFestivalManager::InventoryCount(int32_t rawMaterialId) {
    for (const M::FoodFestivalRawMaterialCount& entry : RawMaterialsRemainingCount) {
        if (entry.Id == rawMaterialId) return entry.Count;
    }
    return 0;
}

void FoodFestivalManager::OnFinishRun(const std::vector<M::FoodFestivalRawMaterialCount>& rawMaterialRewards,
                                      int32_t servedCustomers) {
    for (const M::FoodFestivalRawMaterialCount& reward : rawMaterialRewards) {
        // Merging into the existing entry keeps one entry per id, which matters because
        // InventoryCount returns the first match.
        auto entry = std::find_if(RawMaterialsRemainingCount.begin(), RawMaterialsRemainingCount.end(),
                                  [&](const M::FoodFestivalRawMaterialCount& held) { return held.Id == reward.Id; });
        if (entry != RawMaterialsRemainingCount.end()) {
            entry->Count += reward.Count;
        } else {
            RawMaterialsRemainingCount.push_back(reward);
        }
        // Counts entries, not units: rewards of 3 and 5 units of two raw materials add 2.
        ++_unseenRawMaterialsCount;
    }
    // The cap comes after the merge and covers the whole stock: 8 held plus 5 won with a capacity
    // of 10 ends as 10. An entry whose id the held festival does not define keeps its count.
    for (M::FoodFestivalRawMaterialCount& entry : RawMaterialsRemainingCount) {
        if (const M::FoodFestivalRawMaterial* rawMaterial = FindRawMaterial(entry.Id)) {
            entry.Count = std::min(entry.Count, rawMaterial->Capacity);
        }
    }
    HighscoreServedCustomers = std::max(HighscoreServedCustomers, servedCustomers);
    // The inventory and the high score are one step of the run's end.
    engine::PlayerPrefsBatch batch;
    PlayerPrefsManager::SetJson(RawMaterialsRemainingCountKey, RawMaterialsRemainingCount);
    PlayerPrefsManager::SetInt(HighscoreServedCustomersKey, HighscoreServedCustomers);
}

// ---- the scene's component ------------------------------------------------------------

void FoodFestivalManager::Awake() { Instance = this; }

void FoodFestivalManager::OnDestroy() {
    // A newer component may have set Instance in its Awake before this one is destroyed; that
    // pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void FoodFestivalManager::Start() {
    // The cache has to be read before the test below, which looks at FoodFestivalData. With a
    // running festival in it, the badge and the start popup are set up without waiting for the
    // server.
    ReadCache();
    if (IsFestivalHeldAndRunning()) {
        // The cached inventory stays authoritative: only the festival's record is asked for.
        StartCoroutine(GetDataFromServer(false));
        InitializeEvent();
    } else {
        StartCoroutine(GetDataFromServer(true));
        InitializeEventBadge();
    }
}

void FoodFestivalManager::ReadCache() {
    try {
        IsEventActive = PlayerPrefsManager::GetString(IsEventActiveKey, "false") == "true";
    } catch (const std::exception& error) {
        Log::Error(std::string(UnreadableCacheLog) + error.what());
        IsEventActive = false;
    }
    try {
        // "null" is the cache of a reply without a festival.
        const auto cached = PlayerPrefsManager::GetJson<std::optional<M::FoodFestival>>(FoodFestivalDataKey);
        // The outer optional says whether the key holds anything, the inner one whether that reply
        // had a festival; both empty cases come out as no festival.
        FoodFestivalData = Checked(cached ? *cached : std::nullopt);
    } catch (const std::exception& error) {
        Log::Error(std::string(UnreadableCacheLog) + error.what());
        FoodFestivalData.reset();
    }
    try {
        RawMaterialsRemainingCount =
            PlayerPrefsManager::GetJson<std::vector<M::FoodFestivalRawMaterialCount>>(RawMaterialsRemainingCountKey)
                .value_or(std::vector<M::FoodFestivalRawMaterialCount>{});
        MadeDishesIds = PlayerPrefsManager::GetJson<std::vector<int32_t>>(MadeDishesIdsKey).value_or(std::vector<int32_t>{});
        HighscoreServedCustomers = PlayerPrefsManager::GetInt(HighscoreServedCustomersKey, 0);
    } catch (const std::exception& error) {
        // An unreadable inventory is the server's to give again.
        Log::Error(std::string(UnreadableCacheLog) + error.what());
        // Dropping the record as well makes Start see no running festival and ask for the player's
        // data.
        FoodFestivalData.reset();
        RawMaterialsRemainingCount.clear();
        MadeDishesIds.clear();
    }
}

// An absent festival passes through without a log line; a record that fails ValidationError is
// dropped whole, not repaired.
std::optional<M::FoodFestival> FoodFestivalManager::Checked(std::optional<M::FoodFestival> festival) {
    if (!festival) {
        return festival;
    }
    const std::string error = ValidationError(*festival);
    if (!error.empty()) {
        Log::Error(UnplayableFestivalLog + error);
        return std::nullopt;
    }
    return festival;
}

Routine FoodFestivalManager::GetDataFromServer(bool isFetchingPlayerDataRequired) {
    co_await WaitUntil{[] { return ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated(); }};
    if (!ServerManager::Connection) {
        co_return;
    }
    M::GetFoodFestivalDataRequest request;
    request.IsFetchingPlayerDataRequired = isFetchingPlayerDataRequired;
    Ref<FoodFestivalManager> self(this);
    ServerManager::Connection->Send<M::GetFoodFestivalDataRequest, M::GetFoodFestivalDataResponse>(
        request, [self, isFetchingPlayerDataRequired](const M::GetFoodFestivalDataResponse& response) {
            // The reply of a menu already left is for the next menu's own fetch to bring again.
            if (self) {
                self->OnDataReceived(response, isFetchingPlayerDataRequired);
            }
        });
}

void FoodFestivalManager::OnDataReceived(const M::GetFoodFestivalDataResponse& response, bool isFetchingPlayerDataRequired) {
    // Read before FoodFestivalData is replaced below, because the old id decides whether the
    // cached stock fits the new record.
    const bool hadFestival = FoodFestivalData.has_value();
    const int32_t cachedId = hadFestival ? FoodFestivalData->ID : 0;
    std::optional<M::FoodFestival> festival = Checked(response.FoodFestival);
    bool isRunning = false;
    bool isOtherFestival = false;
    {
        // The record and the inventory that goes with it are one step: a festival is never
        // kept with another festival's inventory.
        engine::PlayerPrefsBatch batch;
        IsEventActive = response.IsEventActive;
        PlayerPrefsManager::SetString(IsEventActiveKey, IsEventActive ? "true" : "false");
        FoodFestivalData = festival;
        PlayerPrefsManager::SetJson(FoodFestivalDataKey, FoodFestivalData);
        // Tests the record just assigned, so true also means that festival holds a value and
        // festival->ID can be read below.
        isRunning = IsFestivalHeldAndRunning();
        // With id 4 cached, a reply with a running festival of id 7 and no player data asked for
        // gives true. A reply to a fetch with player data never does, so the second fetch below
        // cannot start a third.
        isOtherFestival = isRunning && !isFetchingPlayerDataRequired && (!hadFestival || cachedId != festival->ID);
        if (isOtherFestival) {
            // Not kept until its own inventory is here: a start in between asks for both.
            PlayerPrefsManager::SetJson(FoodFestivalDataKey, std::optional<M::FoodFestival>{});
        }
        // Without the flag any stock in the reply is ignored and the local one stays, so runs and
        // dishes already booked here are not overwritten.
        if (isRunning && isFetchingPlayerDataRequired) {
            RawMaterialsRemainingCount =
                response.RawMaterialsRemainingCount.value_or(std::vector<M::FoodFestivalRawMaterialCount>{});
            MadeDishesIds = response.MadeDishesIds.value_or(std::vector<int32_t>{});
            HighscoreServedCustomers = response.HighscoreServedCustomers;
            PlayerPrefsManager::SetJson(RawMaterialsRemainingCountKey, RawMaterialsRemainingCount);
            PlayerPrefsManager::SetJson(MadeDishesIdsKey, MadeDishesIds);
            PlayerPrefsManager::SetInt(HighscoreServedCustomersKey, HighscoreServedCustomers);
        }
    }
    if (!isRunning) {
        if (IsEventActive) {
            InitializeEventBadge();
        }
        return;
    }
    PrefetchImages(ImageUrls());
    if (isFetchingPlayerDataRequired) {
        _isPlayerDataPending = false;
        InitializeEvent();
    } else if (isOtherFestival) {
        // The cached inventory belongs to the festival before: the new one's comes with a
        // fetch of the player's data, and until then the menu stays shut.
        Log::Info(OtherFestivalLog);
        // Set before the badge and the fetch: IsPlayerInTheEvent is false and the start popup goes
        // on waiting until a running festival's reply with the player's data clears it.
        _isPlayerDataPending = true;
        InitializeEventBadge();
        StartCoroutine(GetDataFromServer(true));
    }
}

void FoodFestivalManager::InitializeEvent() {
    InitializeEventBadge();
    // Start and a later reply can both come here. The member flag stops a second coroutine while
    // one is waiting, and the static one, which outlives the component, keeps a later menu from
    // showing the popup again.
    if (!_isEventStartPopupShown && !_isShowingEventStartPopup) {
        _isShowingEventStartPopup = true;
        StartCoroutine(ShowEventStartPopup());
    }
}

void FoodFestivalManager::InitializeEventBadge() {
    if (!_foodFestivalBadge) {
        return;
    }
    Ref<FoodFestivalManager> self(this);
    _foodFestivalBadge->Initialize([self] {
        if (self) {
            self->EnableFestivalMenu();
        }
    });
}

Routine FoodFestivalManager::ShowEventStartPopup() {
    // A tutorial's blocker would sit over the popup and take its taps: the popup waits
    // for the welcome of a new player and for any tutorial on screen.
    co_await WaitUntil{[] {
        // The cache test looks at files: it comes last, after the checks of memory.
        return !_isPlayerDataPending &&
               !(MainMenuManager::Instance && MainMenuManager::Instance->IsIntroTutorialPending()) &&
               !(TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive()) &&
               IsLoadedCompletely();
    }};
    _isShowingEventStartPopup = false;
    // The wait can be long and the static flag may have been set meanwhile, so it is read again.
    if (_isEventStartPopupShown) {
        co_return;
    }
    if (_eventStartPopup) {
        _eventStartPopup->EnablePopup();
    }
    _isEventStartPopupShown = true;
}

void FoodFestivalManager::EnableFestivalMenu() {
    // With no record at all this test is passed over, and IsLoadedCompletely then returns false,
    // so the click ends in the still-loading dialog.
    if (FoodFestivalData && !IsFestivalHeldAndRunning()) {
        // The festival ended since the badge was set: the badge says so now.
        InitializeEventBadge();
        return;
    }
    if (!IsLoadedCompletely()) {
        RestartImagePrefetch();
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, StillLoadingTitleKey,
                                                             StillLoadingDescriptionKey, {});
        }
        return;
    }
    if (_foodFestivalMenu) {
        _foodFestivalMenu->Initialize(_unseenRawMaterialsCount);
    }
    // Cleared only past the two early returns, so a refused click keeps the count for the next
    // opening.
    _unseenRawMaterialsCount = 0;
}

// ---- images ---------------------------------------------------------------------------

std::vector<std::string> FoodFestivalManager::ImageUrls() {
    // Addresses come back as the config holds them, so code that looks in the image cache must
    // pass them through FixURL first. Empty ones are left out; the same address may appear more
    // than once.
    std::vector<std::string> urls;
    if (!FoodFestivalData || !FoodFestivalData->FoodFestivalConfig) {
        return urls;
    }
    const M::FoodFestivalConfig& config = *FoodFestivalData->FoodFestivalConfig;
    auto add = [&urls](const std::optional<std::string>& url) {
        if (url && !url->empty()) urls.push_back(*url);
    };
    for (const M::FoodFestivalRawMaterial& rawMaterial : config.RawMaterials.value_or(std::vector<M::FoodFestivalRawMaterial>{}))
        add(rawMaterial.ImageUrl);
    for (const M::FoodFestivalDish& dish : config.Dishes.value_or(std::vector<M::FoodFestivalDish>{})) add(dish.ImageUrl);
    for (const M::FoodFestivalMilestone& milestone : config.Milestones.value_or(std::vector<M::FoodFestivalMilestone>{}))
        add(milestone.ImageUrl);
    return urls;
}

// A festival without images counts as loaded. ShowEventStartPopup waits on this, and each call
// tests the addresses in turn up to the first one missing.
bool FoodFestivalManager::IsLoadedCompletely() {
    if (!FoodFestivalData) {
        return false;
    }
    for (const std::string& url : ImageUrls()) {
        if (!ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(url))) {
            return false;
        }
    }
    return true;
}

void FoodFestivalManager::PrefetchImages(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        ProjectExtensions::AddToPendingToLoadURLs(url);
    }
    ProjectExtensions::StartLoadAndStoreSpriteFromURL();
}

void FoodFestivalManager::RestartImagePrefetch() {
    // A failed download is not tried again by the queue, and a queue whose address was being
    // downloaded elsewhere stops there: the queue is rebuilt from what is still missing and
    // started again.
    std::vector<std::string>& queue = ProjectExtensions::Urls;
    std::vector<std::string> missing;
    for (const std::string& url : ImageUrls()) {
        if (!ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(url))) {
            missing.push_back(url);
        }
    }
    if (missing.empty()) {
        return;
    }
    // Cached addresses leave first, then missing ones not yet queued join at the end: a queue of a
    // and b, with a cached and c missing too, becomes b, c. The search also keeps repeats within
    // missing from being queued twice.
    std::erase_if(queue, [](const std::string& url) {
        return ImageAssetManager::IsExistsInCache(ProjectExtensions::FixURL(url));
    });
    for (const std::string& url : missing) {
        if (std::find(queue.begin(), queue.end(), url) == queue.end()) {
            queue.push_back(url);
        }
    }
    ProjectExtensions::StartLoadAndStoreSpriteFromURL();
}

bool FoodFestivalManager::IsPlayerInTheEvent() { return IsFestivalHeldAndRunning() && !_isPlayerDataPending; }

// ---- making a dish --------------------------------------------------------------------

bool FoodFestivalManager::CanMakeDish(const M::FoodFestivalDish& dish) {
    for (const M::FoodFestivalRawMaterialCount& need :
         dish.RequiredRawMaterials.value_or(std::vector<M::FoodFestivalRawMaterialCount>{})) {
        // A raw material without an entry counts as 0, so a need of 1 fails and a need of 0
        // passes.
        if (InventoryCount(need.Id) < need.Count) {
            return false;
        }
    }
    return true;
}

bool FoodFestivalManager::OnMakeDishSuccessfully(const M::FoodFestivalDish& dish) {
    if (!FoodFestivalData || !FoodFestivalData->FoodFestivalConfig || !FoodFestivalData->FoodFestivalConfig->Dishes) {
        Log::Error("FoodFestivalManager: a dish was made without a festival");
        return false;
    }
    // The check is repeated here although the make-dish screen has made it, since the subtraction
    // below does not stop at zero.
    if (!CanMakeDish(dish)) {
        Log::Error("FoodFestivalManager: dish " + std::to_string(dish.Id) + " was made without its raw materials");
        return false;
    }
    const M::FoodFestivalConfig& config = *FoodFestivalData->FoodFestivalConfig;
    // The step is worked out on copies; until the batch below has closed, InventoryCount and
    // CanMakeDish still see the old stock.
    std::vector<M::FoodFestivalRawMaterialCount> inventory = RawMaterialsRemainingCount;
    for (const M::FoodFestivalRawMaterialCount& need :
         dish.RequiredRawMaterials.value_or(std::vector<M::FoodFestivalRawMaterialCount>{})) {
        // A negative need would add to the stock when subtracted, so such needs are passed over.
        if (need.Count <= 0) {
            continue;
        }
        for (M::FoodFestivalRawMaterialCount& held : inventory) {
            if (held.Id == need.Id) {
                held.Count -= need.Count;
                break;
            }
        }
    }
    std::vector<int32_t> madeDishesIds = MadeDishesIds;
    // Ids are added once each, because the list's size alone decides whether every dish is made:
    // with 5 dishes, 4 ids plus a new one give 5 and true, while repeating an old one leaves 4 and
    // false.
    if (std::find(madeDishesIds.begin(), madeDishesIds.end(), dish.Id) == madeDishesIds.end()) {
        madeDishesIds.push_back(dish.Id);
    }
    const bool allDishesMade = madeDishesIds.size() == config.Dishes->size();

    auto action = std::make_unique<Pelmora::Models::FoodFestivalMakeDish>();
    action->FestivalID = FoodFestivalData->ID;
    action->DishID = dish.Id;
    {
        engine::PlayerPrefsBatch batch;
        PlayerPrefsManager::SetJson(RawMaterialsRemainingCountKey, inventory);
        PlayerPrefsManager::SetJson(MadeDishesIdsKey, madeDishesIds);
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        if (allDishesMade) {
            GeneralResourcesManager::GiveRewardToPlayer(config.AllDishesCompletionReward);
        }
    }
    // The store holds the whole step: memory follows.
    RawMaterialsRemainingCount = std::move(inventory);
    MadeDishesIds = std::move(madeDishesIds);
    return allDishesMade;
}

// Clears memory only: the stored keys stay, so the next ReadCache can bring the festival back.
// _isShowingEventStartPopup belongs to each component and needs no reset here.
void FoodFestivalManager::ResetStatics() {
    Instance = nullptr;
    IsEventActive = false;
    FoodFestivalData.reset();
    RawMaterialsRemainingCount.clear();
    MadeDishesIds.clear();
    HighscoreServedCustomers = 0;
    _isEventStartPopupShown = false;
    _unseenRawMaterialsCount = 0;
    _isPlayerDataPending = false;
}

namespace {
// Its construction hands ResetStatics to the engine. A new static field of the class has to be
// added to that method, or a reset leaves its old value in place.
const engine::StaticReset resetStatics{[] { FoodFestivalManager::ResetStatics(); }};
}
