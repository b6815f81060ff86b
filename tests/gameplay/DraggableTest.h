#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/FoodSet.h"
#include "gameplay/tutorial/GameEventToAdvanceTutorial.h"
#include "tests/gameplay/KitchenTest.h"

class Tutorial;
class TutorialManager;

namespace kitchentest {

// A kitchen with the pointer: a loaded scene with a main camera, the event system with
// the 2D raycaster and no drag threshold, and helpers that drag between world points.
class KitchenDragTest : public KitchenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The packaged Kababi catalogue with these item levels (others at their unlock rule)
    // and as many won levels as `levelsWon`, then the level's tables.
    void InstallKababi(const std::map<std::string, int>& itemLevels = {}, int levelsWon = 10,
                       int refillableFoodRemainedCount = 0);
    // A catalogue of single-upgrade items: equipment {name, capacity, prepTime, burnTime}.
    struct EquipmentRow {
        std::string name;
        int capacity;
        int prepTime;
        float burnTime;
    };
    void InstallKitchen(const std::vector<EquipmentRow>& equipment, const std::vector<FoodRow>& foods,
                        const std::map<std::string, int>& itemLevels = {});

    static engine::Vector2 Screen(engine::Vector3 world) { return engine::Camera::MainView().WorldToScreenPoint(world); }
    void DragWorld(engine::Vector3 from, engine::Vector3 to, int steps = 4) {
        driver.Drag(Screen(from), Screen(to), steps);
    }
    void TapWorld(engine::Vector3 at) { driver.Tap(Screen(at)); }

    // An item with a picture and a 1x1 collider, at rest on "OnTable".
    Draggable* MakeDraggable(const std::string& name, engine::Vector3 at, FoodSet foodSet,
                             engine::GameObject* parent = nullptr);

    // A tutorial manager whose tutorials (one per id) are one step waiting for `waitsFor`.
    TutorialManager* MakeTutorialManager(const std::vector<std::string>& ids,
                                         GameEventToAdvanceTutorial waitsFor = GameEventToAdvanceTutorial::None);
};

} // namespace kitchentest
