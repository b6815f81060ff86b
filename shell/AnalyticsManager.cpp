/*
 * Reads the two service keys from the environment as the component wakes, hands them to the
 * platform's analytics, and sends tutorial progress as colon-separated design events.
 */
#include "shell/AnalyticsManager.h"

#include <cstdlib>

#include "platform/IAnalytics.h"

namespace {
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives a null pointer, which becomes an empty key here.
    return value ? std::string(value) : std::string();
}
} // namespace

void AnalyticsManager::Awake() {
    platform::IAnalytics::Keys keys;
    keys.gameKey = Setting(GameKeySetting);
    keys.secretKey = Setting(SecretKeySetting);
    platform::Analytics::Current().Initialize(keys);
}

void AnalyticsManager::TutorialDesignEvent(const std::string& tutorialID, const std::string& step) {
    platform::Analytics::Current().NewDesignEvent(TutorialEventPrefix + tutorialID + ":" + step);
}
