/*
 * Queues toasts and plays them. ShowNotification builds a notification and either passes it to
 * Show at once or stores it in the static map and starts a wait routine. When the wait ends, the
 * routine shows the toast only if the map still holds that same object, so removing or replacing
 * the entry is what cancels a toast; the running wait itself is not stopped. Start begins new
 * waits for entries already in the map.
 */
#include "shell/InGameNotificationManager.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/Runtime.h"

void InGameNotificationManager::Awake() { Instance = this; }

void InGameNotificationManager::OnDestroy() {
    // Another manager may have taken Instance in its own Awake by now; clearing it without this
    // test would drop that one.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void InGameNotificationManager::Start() {
    // Iterates over a copy because a wait erases its entry from the map when it ends, which would
    // invalidate an iterator standing on it.
    auto waiting = _delayedNotifications;
    for (auto& [key, notification] : waiting) {
        StartCoroutine(WaitForNotification(notification));
    }
}

void InGameNotificationManager::ShowNotification(InGameNotificationIcon icon, float delaySeconds,
                                                 const std::string& titleKey, const std::string& descriptionKey,
                                                 const std::optional<std::vector<std::string>>& descriptionReplaceStrings) {
    auto notification = std::make_shared<InGameNotification>();
    notification->Icon = icon;
    notification->ShowTime = engine::Clock::LocalNow() +
                             std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                                 std::chrono::duration<double>(delaySeconds));
    notification->TitleKey = titleKey;
    notification->DescriptionKey = descriptionKey;
    if (descriptionReplaceStrings) {
        // Keeps at most the last two strings: {"k", "a", "b"} gives {"a", "b"}, while {"a", "b"}
        // stays whole and its first string also serves as the key below.
        const auto& all = *descriptionReplaceStrings;
        notification->DescriptionReplaceStrings =
            std::vector<std::string>(all.size() > 2 ? all.end() - 2 : all.begin(), all.end());
    }
    // Exactly zero skips the map, so such a toast needs no key and cannot be cancelled through
    // RemovePendingNotification.
    if (delaySeconds == 0) {
        Show(*notification);
        return;
    }
    std::string key;
    if (descriptionReplaceStrings && !descriptionReplaceStrings->empty()) {
        key = descriptionReplaceStrings->front();
    } else {
        engine::Log::Error(std::string(MissingKeyError) + titleKey);
        key = titleKey;
    }
    // A toast waiting under the same key is replaced; its wait finds it gone and ends.
    _delayedNotifications[key] = notification;
    StartCoroutine(WaitForNotification(notification));
}

void InGameNotificationManager::RemovePendingNotification(const std::string& key) { _delayedNotifications.erase(key); }

engine::Routine InGameNotificationManager::WaitForNotification(std::shared_ptr<InGameNotification> notification) {
    // Only the remainder is waited: a toast due in 10 seconds whose wait is restarted after 4
    // waits about 6 more. The result is negative when the time has already passed.
    double seconds = std::chrono::duration<double>(notification->ShowTime - engine::Clock::LocalNow()).count();
    co_await engine::WaitForSeconds{static_cast<float>(seconds)};
    for (auto it = _delayedNotifications.begin(); it != _delayedNotifications.end(); ++it) {
        // Compares the object, not the key, so a wait left over from a replaced toast cannot show
        // its successor early.
        if (it->second == notification) {
            // Erasing invalidates the iterator, hence the return below; the routine's own shared
            // pointer keeps the notification alive for Show.
            _delayedNotifications.erase(it);
            Show(*notification);
            co_return;
        }
    }
}

void InGameNotificationManager::Show(const InGameNotification& notification) {
    if (_iconImage) {
        _iconImage->sprite = notification.Icon == InGameNotificationIcon::Achievement ? _achievementIconSprite
                                                                                       : _restaurantItemUpgradeIconSprite;
    }
    if (_titleLocalize) {
        _titleLocalize->SetKey(notification.TitleKey, {});
    }
    if (_descriptionLocalize) {
        _descriptionLocalize->SetKey(notification.DescriptionKey,
                                     notification.DescriptionReplaceStrings.value_or(std::vector<std::string>{}));
    }
    // Without a panel the icon and texts are still set, but the toast object is not activated.
    if (!_rectTransform) {
        return;
    }
    engine::Ref<engine::RectTransform> panel = _rectTransform;
    engine::Ref<engine::GameObject> root = _toastObject;
    // The hold is one of the panel's tweens too, so a replacing toast ends it with the slides.
    engine::Tweens::Kill(&panel->gameObject());
    // With a height of 120 the panel starts at y = 120, slides to -40 in 0.35 seconds, holds for
    // 4, and slides back to 120 in another 0.35.
    float height = panel->rect().height;
    panel->anchoredPosition = {0, height};
    engine::Tweens::AnchorPosY(*panel, _notificationPosition.y, SlideSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([panel, root, height] {
            // The callbacks run later and hold references instead of this, so each checks that its
            // object still exists.
            if (!panel) {
                return;
            }
            engine::Tweens::DelayedCall(
                HoldSeconds,
                [panel, root, height] {
                    if (!panel) {
                        return;
                    }
                    engine::Tweens::AnchorPosY(*panel, height, SlideSeconds)
                        .SetEase(engine::Ease::InCubic)
                        .OnComplete([panel, root, height] {
                            if (panel) {
                                panel->anchoredPosition = {0, height};
                            }
                            if (root) {
                                root->SetActive(false);
                            }
                        });
                },
                true)
                .SetTarget(&panel->gameObject());
        });
    if (_toastObject) {
        _toastObject->SetActive(true);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    InGameNotificationManager::Instance.reset();
    InGameNotificationManager::ClearPending();
}};
} // namespace
