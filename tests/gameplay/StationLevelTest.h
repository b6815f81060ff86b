#pragma once
#include <string>
#include <vector>

#include "Models/Stage.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/kitchen/FoodSet.h"
#include "tests/gameplay/KitchenTest.h"

namespace kitchentest {

// A level of one stage played through its real scenes with the pointer: every item of the
// stage unlocked (ten levels won), two portions of the refillable food, every tutorial
// seen, and a level file of the test's own.
class StationLevelTest : public KitchenTest {
protected:
    struct LevelFile {
        std::string name;
        std::string json;
    };
    void SetUpStage(Pelmora::Models::Stage stage, const std::vector<LevelFile>& levels,
                    const std::vector<std::string>& itemNames, const std::vector<std::string>& orderBases);
    void SetUpStage(Pelmora::Models::Stage stage, const std::string& levelFile, const std::string& levelJson,
                    const std::vector<std::string>& itemNames, const std::vector<std::string>& orderBases) {
        SetUpStage(stage, {{levelFile, levelJson}}, itemNames, orderBases);
    }
    void TearDown() override;

    // The first level file, or the one named.
    void OpenLevel(int number = 11) { OpenLevel(_levelFile, number); }
    void OpenLevel(const std::string& levelFile, int number);

    engine::GameObject* Station(const std::string& name) const;
    static engine::GameObject* FindIn(engine::GameObject* root, const std::string& name);
    engine::Vector3 At(const std::string& name) const;
    void Tap(const std::string& name);
    // Drags what lies at `from` onto the point, then lets its flight home end.
    void Drag(engine::Vector3 from, engine::Vector3 to);
    void Drag(const std::string& from, const std::string& to) { Drag(At(from), At(to)); }

    CustomerSpot* Spot(int index) const;
    engine::Vector3 Bubble(int spot) const;
    void WaitForOrders(int spot);
    // Waits for the customer's money and takes it; returns what the customer paid.
    int CollectMoney(int spot);
    const FoodSet& Carried(const std::string& name) const;

    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi;
    std::string _levelFile;
};

} // namespace kitchentest
