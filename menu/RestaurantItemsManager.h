#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ScrollRect.h"
#include "menu/RestaurantItem.h"
#include "menu/RestaurantItemInfoPopup.h"

// The restaurant page of a stage: one cell per restaurant item.
class RestaurantItemsManager : public engine::Component {
public:
    static constexpr const char* RestaurantTutorialID = "Restaurant";

    static inline RestaurantItemsManager* Instance = nullptr;
    // Whether the server allows the next skip by an ad (from the login, then each ad skip).
    static inline bool CanSkipRestaurantItemUpgradeWithAd = false;
    static constexpr const char* UpgradeFinishTitleKey = "notification_upgrade_finish_title";
    static constexpr const char* UpgradeFinishMessageKey = "notification_upgrade_finish_message";

    // Registers again the finish notification of every restaurant upgrade still running in
    // any unlocked stage, with its remaining time (a start cancels the earlier schedule).
    static void RegisterRunningUpgradeNotifications();

    void DisableAllItemsInfo();
    void OpenInfoPopup(RestaurantItem* item);

    // Set by the scene builder.
    engine::Ref<engine::ScrollRect> _restaurantItemsContentScrollRect;
    std::vector<engine::Ref<RestaurantItem>> _restaurantItems;
    engine::Ref<RestaurantItemInfoPopup> _restaurantItemInfoPopup;

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};
