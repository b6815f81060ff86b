#pragma once
#include <string>

#include "engine/Component.h"

// Starts the analytics service as it wakes, with the keys of the settings (the environment
// variables PELMORA_ANALYTICS_GAME_KEY and PELMORA_ANALYTICS_SECRET_KEY; never in a
// source file and never logged), and sends the tutorials' design events.
class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* GameKeySetting = "PELMORA_ANALYTICS_GAME_KEY";
    static constexpr const char* SecretKeySetting = "PELMORA_ANALYTICS_SECRET_KEY";
    static constexpr const char* TutorialEventPrefix = "Tutorial:";

    // The design event "Tutorial:" + tutorialID + ":" + step.
    static void TutorialDesignEvent(const std::string& tutorialID, const std::string& step);

private:
    void Awake() override;
};
