#pragma once
#include <map>
#include <string>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"

namespace testsupport {

// Starts each test from an empty engine: no scenes, time at zero, the wall clock
// fixed at 2026-01-01 00:00 UTC, a fresh data directory and preference store, the log
// captured and silenced.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> LogTexts() const;
    // The log lines that are exactly one of `texts`, in the order they were written.
    std::vector<std::string> LogLinesAmong(const std::vector<std::string>& texts) const;

    engine::HeadlessDriver driver;
    std::filesystem::path dataDir;
};

// The first object named `under` in the loaded scenes (inactive ones too), or, with a
// `name`, the first object so named below it; null when there is none.
engine::GameObject* FindInLoadedScenes(const std::string& under, const std::string& name = "");
// Presses the object's button (a test failure when it has none).
void ClickButton(engine::GameObject* go);

// What another connection to the store's file sees: every committed key with its value as
// text (an empty map, with a test failure, when the file cannot be opened).
std::map<std::string, std::string> CommittedStoreRows(const std::string& file);

} // namespace testsupport
