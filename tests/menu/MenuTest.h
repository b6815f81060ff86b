#pragma once
#include <string>

#include "Models/GameplayActionBase.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"

// The real menu over the packaged configuration, offline, with a new player's store; the
// tests press the menu's own buttons.
class MenuTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player with this wallet and level (before the menu loads).
    void StartPlayer(int coin, int gem, int level = 1, int xp = 0);
    void LoadMenu();
    void OpenStage(const std::string& stage);  // through the card's play button
    void BackToMenu();                          // through the page's back button

    // The first object named `name` under the first object named `under` (any loaded scene).
    static engine::GameObject* Find(const std::string& under, const std::string& name = "");
    static void Click(engine::GameObject* go);
    void Click(const std::string& under, const std::string& name = "") { Click(Find(under, name)); }
    static bool Shown(const std::string& under, const std::string& name = "");

    static int Coin();
    static int Gem();
    static int Level();
    static int XP();
    // The queued actions of one kind.
    static int Queued(int32_t unionKey);
    static const Pelmora::Models::GameplayActionBase* LastQueued(int32_t unionKey);
};
