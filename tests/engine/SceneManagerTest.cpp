/*
 * Checks scene loading through the wakes and destroys that Marker counts: single, additive and
 * asynchronous loads, unloading, reloading, an unknown name, and a destroy pending when its scene
 * goes. Each registered scene builds one object with a Marker, so the counts show how many scenes
 * were built and torn down. Loads asked for through LoadScene or LoadSceneAsync are checked after
 * stepping the driver, while LoadSceneNow is checked at once.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

// Counts its own wakes and destroys across scene loads.
class Marker : public engine::Component {
public:
    // Static, so the counts outlive the markers that are destroyed with their scenes; they also
    // outlive a test, which is why SetUp zeroes them.
    static inline int awakes = 0;
    static inline int destroys = 0;
    int builtValue = 0;
    // Starts at -1 so that a marker that never woke (-1) differs from one that woke before its
    // field was set (0) and one that woke after (7).
    int valueAtAwake = -1;

private:
    void Awake() override {
        ++awakes;
        valueAtAwake = builtValue;
    }
    void OnDestroy() override { ++destroys; }
};

class SceneManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marker::awakes = Marker::destroys = 0;
        for (const char* name : {"Menu", "Stage", "Level"}) {
            // The name is captured by value because the builder runs long after this loop; the
            // pointer stays valid since it points to a string literal.
            engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
                auto* m = engine::GameObject::Create(std::string(name) + "Object")->AddComponent<Marker>();
                m->builtValue = 7;  // a serialized field: set before the wake
            });
        }
    }
    // Names in the order the manager lists them, which the tests compare exactly.
    // DontDestroyOnLoad appears as a scene of its own once an object has been moved there.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (auto* s : engine::SceneManager::AllLoadedScenes()) {
            names.push_back(s->name());
        }
        return names;
    }
};

} // namespace

TEST_F(SceneManagerTest, BuilderFieldsAreSetBeforeWake) {
    engine::SceneManager::LoadSceneNow("Menu");
    auto* m = engine::FindObjectOfType<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->valueAtAwake, 7);
    EXPECT_EQ(m->gameObject().scene()->name(), "Menu");
}

TEST_F(SceneManagerTest, AdditiveLoadUnloadAndAsyncSingleLoadKeepSurvivors) {
    engine::SceneManager::LoadSceneNow("Menu");
    auto* survivor = engine::GameObject::Create("Connection");
    survivor->AddComponent<Marker>();
    engine::DontDestroyOnLoad(survivor);

    // Asked for from inside a frame, as game code does.
    std::shared_ptr<engine::AsyncOperation> op;
    // Starts true so that the check below also fails if the coroutine never gets past its wait.
    bool doneInSameFrame = true;
    // A coroutine lambda reads its captures from the lambda object, not from the coroutine's
    // frame, so it must stay a named local that outlives the run; a temporary would leave op and
    // the flag dangling.
    auto ask = [&]() -> engine::Routine {
        op = engine::SceneManager::LoadSceneAsync("Stage", engine::LoadSceneMode::Additive);
        co_await engine::WaitForEndOfFrame{};
        doneInSameFrame = op->isDone();
    };
    driver.Step(1);
    survivor->GetComponent<Marker>()->StartCoroutine(ask());
    driver.Step(1);
    EXPECT_FALSE(doneInSameFrame) << "an asynchronous load completes on a later frame";
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu", "Stage", "DontDestroyOnLoad"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu") << "an additive load keeps the active scene";

    engine::SceneManager::UnloadSceneAsync("Menu");
    driver.Step(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Stage", "DontDestroyOnLoad"}));
    // Only Menu's own marker went; the survivor was created in Menu but had moved out of it.
    EXPECT_EQ(Marker::destroys, 1);

    // No mode is given, so this is a single load: it drops Stage but leaves the DontDestroyOnLoad
    // scene.
    engine::SceneManager::LoadSceneAsync("Level");
    driver.Step(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Level", "DontDestroyOnLoad"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u) << "the level's marker and the survivor";
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneRebuildsItFromScratch) {
    engine::SceneManager::LoadSceneNow("Level");
    auto* first = engine::FindObjectOfType<Marker>();
    // The Ref turns false once its marker is destroyed, whereas the raw pointer could not be
    // tested after the reload.
    engine::Ref<Marker> firstRef = first;
    int index = engine::SceneManager::GetActiveScene()->buildIndex();
    engine::SceneManager::LoadScene(index);
    driver.Step(1);
    EXPECT_FALSE(firstRef);
    // One wake for each of the two builds, and one destroy for the first build's marker.
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_EQ(Marker::destroys, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level");
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedNotFatal) {
    engine::SceneManager::LoadSceneNow("Nowhere");
    bool logged = false;
    for (auto& line : LogTexts()) {
        logged = logged || line.find("Nowhere") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// What a game object destroyed in the frame of a single scene load leaves: its scene is
// gone before the end-of-frame destroy pass reaches it, so that pass must find nothing
// left to do (no hook twice, no reach into the freed scene or parent).
TEST_F(SceneManagerTest, ADestroyFollowedByASceneLoadInTheSameFrameIsSafe) {
    enum class Target { Root, Child, Grandchild, Component };
    struct Case {
        const char* name;
        Target target;
    };
    const Case cases[] = {
        {"root", Target::Root},
        {"child", Target::Child},
        {"grandchild", Target::Grandchild},
        {"component", Target::Component},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::LoadSceneNow("Menu");
        // Zeroed after the load, so that neither Menu's wake nor the destroy of the previous
        // case's Stage marker is counted.
        Marker::awakes = Marker::destroys = 0;
        auto* root = engine::GameObject::Create("Root");
        auto* child = engine::GameObject::Create("Child", root);
        auto* grandchild = engine::GameObject::Create("Grandchild", child);
        auto* marker = grandchild->AddComponent<Marker>();
        engine::Ref<engine::GameObject> childRef = child;
        engine::Ref<Marker> markerRef = marker;
        // Whichever target is chosen, the marker on the grandchild is due to be destroyed,
        // directly or with an object above it.
        switch (c.target) {
            case Target::Root: engine::Destroy(root); break;
            case Target::Child: engine::Destroy(child); break;
            case Target::Grandchild: engine::Destroy(grandchild); break;
            case Target::Component: engine::Destroy(marker); break;
        }
        // Loads before any step, so the destroy asked for above is still pending when Menu is torn
        // down.
        engine::SceneManager::LoadSceneNow("Stage");
        // The reference may or may not be empty already; what must not happen is that it still
        // leads to an active object.
        EXPECT_FALSE(childRef && childRef->activeInHierarchy()) << "an object of the unloaded scene";
        driver.Step(2);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(markerRef);
        EXPECT_EQ(Marker::destroys, 2) << "the marker and the menu's marker, each once";
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"Stage"}));
        EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
    }
}
