#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalDish.h"
#include "Models/FoodFestivalRawMaterial.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GetFoodFestivalDataResponse.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class FoodFestivalBadge;
class FoodFestivalMenu;
class Popup;

// The food festival as the whole process sees it: the server's festival record and the
// player's festival inventory outlive the main-menu scene (the run reads them and merges
// its rewards back). The scene's component fetches, shows the badge and opens the menu.
class FoodFestivalManager : public engine::Component {
public:
    static constexpr const char* IsEventActiveKey = "FoodFestivalIsEventActive";
    static constexpr const char* FoodFestivalDataKey = "FoodFestivalData";
    static constexpr const char* RawMaterialsRemainingCountKey = "FoodFestivalRawMaterialsRemainingCount";
    static constexpr const char* MadeDishesIdsKey = "FoodFestivalMadeDishesIds";
    static constexpr const char* HighscoreServedCustomersKey = "FoodFestivalHighscoreServedCustomers";

    static constexpr int32_t RequiredLevel = 3;
    static constexpr const char* RequiredLevelTitleKey = "dialog_popup_food_festival_event_required_level_title";
    static constexpr const char* RequiredLevelDescriptionKey =
        "dialog_popup_food_festival_event_required_level_description";
    static constexpr const char* LoadTitleKey = "dialog_popup_food_festival_event_load_title";
    static constexpr const char* LoadDescriptionKey = "dialog_popup_food_festival_event_load_description";
    static constexpr const char* StillLoadingTitleKey = "dialog_popup_food_festival_event_still_loading_title";
    static constexpr const char* StillLoadingDescriptionKey =
        "dialog_popup_food_festival_event_still_loading_description";
    static constexpr const char* UnplayableFestivalLog = "FoodFestivalManager: the festival is not playable: ";
    static constexpr const char* UnreadableCacheLog = "FoodFestivalManager: the cached festival cannot be read: ";
    static constexpr const char* OtherFestivalLog =
        "FoodFestivalManager: the server holds another festival: fetching its inventory";

    static inline FoodFestivalManager* Instance = nullptr;

    static inline bool IsEventActive = false;
    static inline std::optional<Pelmora::Models::FoodFestival> FoodFestivalData;
    static inline std::vector<Pelmora::Models::FoodFestivalRawMaterialCount> RawMaterialsRemainingCount;
    static inline std::vector<int32_t> MadeDishesIds;
    static inline int32_t HighscoreServedCustomers = 0;

    // Why a festival record cannot be played (no difficulty, milestone or offer, a last
    // milestone of no customers, an empty bonus list, a pause interval without two ends, a
    // tier or raw material named but not defined, ...); empty when it is sound. Every user
    // of `FoodFestivalData` relies on a held festival having passed this check.
    static std::string ValidationError(const Pelmora::Models::FoodFestival& festival);

    // A festival is held and its end is later than `now` (local time).
    static bool IsFestivalHeldAndRunning(engine::Clock::TimePoint now);
    static bool IsFestivalHeldAndRunning();

    // The held festival's raw material of that id, or none.
    static const Pelmora::Models::FoodFestivalRawMaterial* FindRawMaterial(int32_t id);
    // The inventory count of that raw material (0 without an entry).
    static int32_t InventoryCount(int32_t rawMaterialId);

    // A run's end: its raw-material rewards merged into the inventory (capped by each raw
    // material's capacity) and the high score raised, both stored.
    static void OnFinishRun(const std::vector<Pelmora::Models::FoodFestivalRawMaterialCount>& rawMaterialRewards,
                            int32_t servedCustomers);

    // Reward entries merged since the menu was last opened (the refrigerator's badge).
    static int32_t UnseenRawMaterialsCount() { return _unseenRawMaterialsCount; }

    // Making a dish: every requirement is checked first; then the inventory, the made
    // dishes, the queued action and (for the last dish) the all-dishes reward change as one
    // store step. False when all dishes are not yet made, and also when the dish cannot be
    // made (nothing changes then).
    static bool OnMakeDishSuccessfully(const Pelmora::Models::FoodFestivalDish& dish);
    // Every requirement of the dish is held.
    static bool CanMakeDish(const Pelmora::Models::FoodFestivalDish& dish);

    // Every image address of the held festival (raw materials, dishes, milestones, in that
    // order), as the loader rewrites it.
    static std::vector<std::string> ImageUrls();
    // Every image of the held festival is in the image cache; false without a festival.
    static bool IsLoadedCompletely();
    // The badge's reading: a festival is held, running, and its inventory is the server's.
    static bool IsPlayerInTheEvent();
    static bool IsEventStartPopupShown() { return _isEventStartPopupShown; }

    // The fetch: waits for the connection and the login, then asks for the festival.
    engine::Routine GetDataFromServer(bool isFetchingPlayerDataRequired);
    void OnDataReceived(const Pelmora::Models::GetFoodFestivalDataResponse& response, bool isFetchingPlayerDataRequired);
    void InitializeEvent();
    void InitializeEventBadge();
    engine::Routine ShowEventStartPopup();
    void EnableFestivalMenu();
    // The badge's click while the images are still missing: the missing ones are asked for again.
    static void RestartImagePrefetch();

    static void ResetStatics();

    // Set by the scene builder.
    engine::Ref<FoodFestivalBadge> _foodFestivalBadge;
    engine::Ref<FoodFestivalMenu> _foodFestivalMenu;
    engine::Ref<Popup> _eventStartPopup;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The cached record read back and checked; none when absent, unreadable or unplayable.
    static void ReadCache();
    // The record kept only when playable; logs why not.
    static std::optional<Pelmora::Models::FoodFestival> Checked(std::optional<Pelmora::Models::FoodFestival> festival);
    static void PrefetchImages(const std::vector<std::string>& urls);

    static inline bool _isEventStartPopupShown = false;
    static inline int32_t _unseenRawMaterialsCount = 0;
    // The reply named another festival than the cached one: its inventory is on its way.
    static inline bool _isPlayerDataPending = false;
    bool _isShowingEventStartPopup = false;
};
