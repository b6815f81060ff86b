#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

} // namespace testsupport
