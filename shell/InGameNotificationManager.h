/*
 * Declares the toast's timings, the scene objects it fills and the store of delayed toasts. The
 * scene references belong to one manager, while the waiting toasts are static, so a manager
 * created later can pick them up in its Start.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "shell/InGameNotification.h"
#include "shell/LocalizeRtlText.h"

// The toast that slides down from the top of the screen for a few seconds, at once or at
// a later time (waiting toasts survive scene changes).
class InGameNotificationManager : public engine::Component {
public:
    // Only y is read: it is where the panel rests while shown. The slide starts and ends at y
    // equal to the panel's height.
    static constexpr engine::Vector2 _notificationPosition{0, -40};
    static constexpr float SlideSeconds = 0.35f;
    static constexpr float HoldSeconds = 4;
    static constexpr const char* MissingKeyError = "A delayed toast was given no key; it waits under its title key: ";

    // Set in Awake and emptied when that same manager is destroyed, so it can be empty between
    // scenes.
    static inline engine::Ref<InGameNotificationManager> Instance;

    void ShowNotification(InGameNotificationIcon icon, float delaySeconds, const std::string& titleKey,
                          const std::string& descriptionKey,
                          const std::optional<std::vector<std::string>>& descriptionReplaceStrings = std::nullopt);
    // Does nothing when no toast waits under the key.
    void RemovePendingNotification(const std::string& key);

    // False for a toast shown without delay, and false again once a delayed one is shown.
    static bool IsPending(const std::string& key) { return _delayedNotifications.count(key) > 0; }
    // Forgets every waiting toast (tests).
    static void ClearPending() { _delayedNotifications.clear(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _toastObject;
    // The panel that slides; when it is empty, no toast appears.
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<LocalizeRtlText> _titleLocalize;
    engine::Ref<LocalizeRtlText> _descriptionLocalize;
    engine::Ref<engine::Image> _iconImage;
    std::string _restaurantItemUpgradeIconSprite = "RestaurantItemUpgradeIcon";
    std::string _achievementIconSprite = "AchievementIcon";

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Takes the pointer by value so the notification outlives its map entry while the routine
    // runs.
    engine::Routine WaitForNotification(std::shared_ptr<InGameNotification> notification);
    void Show(const InGameNotification& notification);

    // Keyed by the first replacement string, or by the title key when there is none; one toast
    // waits per key.
    static inline std::map<std::string, std::shared_ptr<InGameNotification>> _delayedNotifications;
};
