#include <gtest/gtest.h>

#include "scenes/GameSignals.h"

namespace {
// The kitchen reports to the stage tasks and achievements and asks the stage scene, the shop
// and the festival through seams the floors above connect: connected once for the program,
// as the game does before its first scene.
class GameSignalsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ConnectGameSignals(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GameSignalsEnvironment);
} // namespace
