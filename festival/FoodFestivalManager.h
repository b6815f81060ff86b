#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalDish.h"
#include "Models/FoodFestivalRawMaterial.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "engine/Clock.h"
#include "engine/Component.h"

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

    static void ResetStatics();

private:
    static inline bool _isEventStartPopupShown = false;
    static inline int32_t _unseenRawMaterialsCount = 0;
};
