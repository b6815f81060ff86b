#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {
class Probe : public engine::Component {
public:
    std::vector<std::string>* calls = nullptr;
private:
    void Awake() override { calls->push_back("Awake"); }
    void OnEnable() override { calls->push_back("OnEnable"); }
    void Start() override { calls->push_back("Start"); }
    void Update() override { calls->push_back("Update"); }
    void OnDisable() override { calls->push_back("OnDisable"); }
    void OnDestroy() override { calls->push_back("OnDestroy"); }
};
} // namespace

class LifecycleTest : public testsupport::EngineTest {};

TEST_F(LifecycleTest, SmokeOrder) {
    std::vector<std::string> calls;
    auto* go = engine::GameObject::Create("probe");
    {
        engine::DeferAwake defer;
        go->AddComponent<Probe>()->calls = &calls;
    }
    driver.Step(1);
    engine::Destroy(go);
    driver.Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}));
}
