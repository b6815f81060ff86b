/*
 * Pins down when a component's callbacks run: waking and enabling, the start before the first
 * update, and disabling before destruction. Probe components write each callback to a log that the
 * tests compare as a whole, so a missing, extra or misplaced call fails. The point at which a test
 * attaches the log matters, because AddComponent wakes the component at once and earlier callbacks
 * leave no trace. DeferAwake holds the wake back until its scope ends, which gives a test time to
 * attach the log first.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using Calls = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Calls* calls = nullptr;
    std::string label = "p";
    // Each hook runs after its callback has been logged, so whatever it causes shows up later in
    // the list.
    std::function<void(Probe&)> onAwake, onUpdate;

private:
    void Log(const char* what) {
        // Without a log the probe stays silent, which covers callbacks that run before `calls` is
        // set.
        if (calls) calls->push_back(label + "." + what);
    }
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// A singleton that destroys a second copy of itself in its wake.
class Single : public engine::Component {
public:
    // One handle for the whole program, so it outlasts a test. It reads as empty once its object
    // is destroyed, so a later copy can take the place.
    static inline engine::Ref<Single> Instance;
    Calls* calls = nullptr;

private:
    void Awake() override {
        if (Instance) {
            // Destroys the whole object, not just this component, and returns before Instance is
            // touched, so the first copy stays in charge.
            engine::Destroy(&gameObject());
            return;
        }
        Instance = this;
    }
    // Has no null check, unlike Probe: `calls` must be set before the first frame runs.
    void Start() override { calls->push_back("Single.Start"); }
};

} // namespace

// The call logs outlive the objects: the fixture's tear-down destroys what a test left.
class LifecycleTest : public testsupport::EngineTest {
protected:
    Calls calls;
    Calls deferredCalls;
};

TEST_F(LifecycleTest, WakeAndEnableAtOnceStartBeforeFirstUpdateDisableBeforeDestroy) {
    auto* go = engine::GameObject::Create("probe");
    auto* p = go->AddComponent<Probe>();
    p->calls = &calls;  // set after Awake: the wake ran inside AddComponent
    EXPECT_TRUE(calls.empty());

    {
        engine::DeferAwake defer;
        auto* q = engine::GameObject::Create("deferred")->AddComponent<Probe>();
        q->calls = &deferredCalls;
        EXPECT_TRUE(deferredCalls.empty()) << "no wake while a builder runs";
    }
    // No frame has run yet: closing the scope is what woke the probe, with its log already
    // attached.
    EXPECT_EQ(deferredCalls, (Calls{"p.Awake", "p.OnEnable"}));

    driver.Step(2);
    engine::Destroy(go);
    EXPECT_EQ(go->GetComponent<Probe>(), p) << "destruction waits for the end of the frame";
    driver.Step(1);
    // Two updates for three steps: an object marked for destruction gets no update in the frame
    // that removes it.
    EXPECT_EQ(calls, (Calls{"p.Start", "p.Update", "p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndRefExpiresAfterDestroy) {
    auto* parent = engine::GameObject::Create("parent");
    // Deactivated before the child exists, so the child is inactive from the start even though its
    // own flag was not changed.
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("child", parent);
    Probe* p;
    {
        engine::DeferAwake defer;
        p = child->AddComponent<Probe>();
        p->calls = &calls;
    }
    driver.Step(2);
    EXPECT_TRUE(calls.empty()) << "an object created inactive does not wake";
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Both calls happen inside SetActive, without a frame. Start waits for the next step.
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable"}));
    driver.Step(1);
    parent->SetActive(false);
    parent->SetActive(true);
    // Switching off and on again repeats OnDisable and OnEnable, but not Awake or Start.
    EXPECT_EQ(calls, (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.OnDisable", "p.OnEnable"}));

    engine::Ref<Probe> ref = p;
    // Destroying the parent takes the child and its probe along.
    engine::Destroy(parent);
    EXPECT_TRUE(ref);
    driver.Step(1);
    EXPECT_FALSE(ref) << "a handle reads as empty once the object is destroyed";
}

TEST_F(LifecycleTest, DestroyInsideUpdateRunsDisableAndDestroyAtFrameEndOnly) {
    Probe* a;
    Probe* b;
    {
        engine::DeferAwake defer;
        a = engine::GameObject::Create("a")->AddComponent<Probe>();
        b = engine::GameObject::Create("b")->AddComponent<Probe>();
    }
    // Attached after the scope has closed, so the wakes are not in the expected list.
    a->calls = b->calls = &calls;
    a->label = "a";
    b->label = "b";
    // In its first update, a destroys b: b gets no further update, and is disabled and
    // destroyed at the end of that frame.
    a->onUpdate = [&](Probe&) {
        engine::Destroy(&b->gameObject());
        calls.push_back("a.destroyed-b");
    };
    driver.Step(1);
    // Both starts come before the first update, so b has started although it gets no update.
    EXPECT_EQ(calls, (Calls{"a.Start", "b.Start", "a.Update", "a.destroyed-b", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentDestroyedInItsOwnWakeNeverStarts) {
    auto* first = engine::GameObject::Create("first")->AddComponent<Single>();
    first->calls = &calls;
    auto* secondObject = engine::GameObject::Create("second");
    auto* second = secondObject->AddComponent<Single>();
    // The second copy has already marked its object for destruction in Awake, but the pointer
    // stays valid until the end of the frame, so this write is allowed.
    second->calls = &calls;
    engine::Ref<engine::GameObject> secondRef = secondObject;
    driver.Step(2);
    // One entry after two steps: the first copy started once, and the second was gone before its
    // start.
    EXPECT_EQ(calls, (Calls{"Single.Start"}));
    EXPECT_EQ(Single::Instance.get(), first);
    EXPECT_FALSE(secondRef);
    engine::Destroy(&first->gameObject());
    driver.Step(1);
    EXPECT_FALSE(Single::Instance) << "the static instance reads as empty once destroyed";
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObjectActive) {
    auto* p = engine::GameObject::Create("p")->AddComponent<Probe>();
    p->calls = &calls;
    driver.Step(1);
    p->SetEnabled(false);
    driver.Step(2);
    p->SetEnabled(true);
    driver.Step(1);
    // The two disabled steps add nothing, and after enabling again the probe goes straight to
    // Update without a second Start.
    EXPECT_EQ(calls, (Calls{"p.Start", "p.Update", "p.OnDisable", "p.OnEnable", "p.Update"}));
    EXPECT_TRUE(p->gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, FindObjectsOfTypeHonoursInactiveFlagAndTagsAreFound) {
    auto* active = engine::GameObject::Create("active");
    active->AddComponent<Probe>();
    active->tag = "Player";
    auto* inactive = engine::GameObject::Create("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<Probe>();
    // The default leaves out components on inactive objects; passing true includes them. The
    // inactive probe was added after its object was switched off, so it hasn't woken and is still
    // found.
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(engine::FindWithTag("Player"), active);
    EXPECT_EQ(engine::FindWithTag("Enemy"), nullptr);
}
