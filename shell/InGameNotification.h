/*
 * Plain data for one toast, filled when it is requested and read when it is shown, possibly in a
 * later scene.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"

enum class InGameNotificationIcon { RestaurantItemUpgrade = 0, Achievement = 1 };

// A toast, waiting for its time or shown.
struct InGameNotification {
    InGameNotificationIcon Icon = InGameNotificationIcon::RestaurantItemUpgrade;
    // An absolute local time, so a restarted wait can work out what remains.
    engine::Clock::TimePoint ShowTime{};
    std::string TitleKey;
    std::string DescriptionKey;
    std::optional<std::vector<std::string>> DescriptionReplaceStrings;
};
