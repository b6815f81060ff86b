/*
 * Keeps the registered builders, the loaded scenes and the queue of requested loads and unloads in
 * one shared state. Requests only join the queue; ProcessPending carries out those that are due
 * through LoadSceneNow and UnloadSceneNow, then marks their operations done. While a builder runs,
 * its scene is the one that SceneForNewObjects returns, which is how new root objects end up in
 * it.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr const char* DontDestroyOnLoadName = "DontDestroyOnLoad";

struct Pending {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    // The first frame whose ProcessPending may carry the request out.
    int dueFrame = 0;
};

struct SceneState {
    std::vector<std::pair<std::string, SceneManager::Builder>> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    // Held apart from `loaded`, so a Single load, sceneCount and GetSceneByName pass it by.
    std::unique_ptr<Scene> dontDestroy;
    // Points into `loaded` without owning, so RemoveScene has to replace it when that scene goes.
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<Pending> pending;
    std::vector<std::function<void(Scene&, LoadSceneMode)>> listeners;
};

SceneState& S() {
    static SceneState state;
    return state;
}

void DestroyScene(Scene* scene) {
    // A copy of the list, so that changes to the scene's own roots during destruction cannot upset
    // the loop.
    auto roots = scene->roots();
    for (auto& root : roots) {
        World::DestroyNow(root.get());
    }
}

// The objects are destroyed while their scene still exists. If it was the active one, the earliest
// loaded scene left takes over, or none.
void RemoveScene(Scene* scene) {
    auto& s = S();
    DestroyScene(scene);
    std::erase_if(s.loaded, [&](auto& p) { return p.get() == scene; });
    World::NoteStructureChange();
    if (s.active == scene) {
        s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    }
}

} // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    auto& s = S();
    for (auto& entry : s.builders) {
        if (entry.first == name) {
            // Replaced in place, so the name keeps its build index and the others do not shift.
            entry.second = std::move(builder);
            return;
        }
    }
    s.builders.emplace_back(name, std::move(builder));
}

bool SceneManager::HasScene(const std::string& name) { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& b = S().builders;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    auto& b = S().builders;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
        return {};
    }
    return b[buildIndex].first;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // The caller never sees this operation; it is there because ProcessPending marks one for every
    // request.
    S().pending.push_back({false, name, mode, std::make_shared<AsyncOperation>(), Time::frameCount()});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadScene(NameOfBuildIndex(buildIndex), mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Requested in frame 10, this is due in frame 11: the ProcessPending of frame 10 leaves it
    // queued.
    S().pending.push_back({false, name, mode, op, Time::frameCount() + 1});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    S().pending.push_back({true, name, LoadSceneMode::Additive, op, Time::frameCount()});
    return op;
}

// An unregistered name still yields a loaded, empty scene with build index -1, and the listeners
// are still told. A std::exception from the builder is logged, and whatever it had built so far
// stays.
Scene& SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto& s = S();
    int index = BuildIndexOf(name);
    if (mode == LoadSceneMode::Single) {
        while (!s.loaded.empty()) {
            RemoveScene(s.loaded.back().get());
        }
    }
    s.loaded.push_back(std::make_unique<Scene>(name, index));
    World::NoteStructureChange();
    Scene* scene = s.loaded.back().get();
    if (mode == LoadSceneMode::Single || !s.active) {
        s.active = scene;
    }
    // Saved and put back, so that after an additive load made from inside a builder, new objects
    // go to the outer scene again.
    Scene* previousBuilding = s.building;
    s.building = scene;
    {
        // The enclosing block ends the deferral before the listeners run, so they find the scene's
        // objects awake.
        DeferAwake defer;
        if (index >= 0) {
            try {
                s.builders[index].second(*scene);
            } catch (const std::exception& e) {
                Log::Error("Exception while building scene " + name + ": " + e.what());
            }
        } else {
            Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        }
    }
    s.building = previousBuilding;
    Log::Info("Loaded scene " + name);
    // Iterating over a copy lets a listener add another one; the newcomer is first called at the
    // next load.
    auto listeners = s.listeners;
    for (auto& listener : listeners) {
        listener(*scene, mode);
    }
    return *scene;
}

void SceneManager::UnloadSceneNow(const std::string& name) {
    if (Scene* scene = GetSceneByName(name)) {
        RemoveScene(scene);
    }
}

Scene* SceneManager::GetActiveScene() { return S().active; }

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene) {
        S().active = scene;
    }
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : S().loaded) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneManager::IsSceneLoaded(const std::string& name) { return GetSceneByName(name) != nullptr; }

std::vector<Scene*> SceneManager::AllLoadedScenes() {
    auto& s = S();
    std::vector<Scene*> out;
    for (auto& scene : s.loaded) {
        out.push_back(scene.get());
    }
    if (s.dontDestroy) {
        out.push_back(s.dontDestroy.get());
    }
    return out;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

void SceneManager::ProcessPending() {
    auto& s = S();
    int frame = Time::frameCount();
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : s.pending) {
        (p.dueFrame <= frame ? due : later).push_back(std::move(p));
    }
    // The queue is settled before any request runs, because builders and listeners may queue more.
    // Those join `pending` and wait for the next call, even if already due. Both lists keep the
    // order of the requests.
    s.pending = std::move(later);
    for (auto& p : due) {
        if (p.unload) {
            UnloadSceneNow(p.name);
        } else {
            LoadSceneNow(p.name, p.mode);
        }
        // Also set when the scene to unload was not loaded, so a routine waiting on isDone still
        // goes on.
        p.op->_done = true;
    }
}

Scene* SceneManager::SceneForNewObjects() {
    auto& s = S();
    // The scene being built comes before the active one, since an additive load leaves another
    // scene active while it builds.
    if (s.building) {
        return s.building;
    }
    // With no scene at all, an object still needs a home, so an empty scene outside the build
    // order is made and becomes active.
    if (!s.active) {
        s.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
        World::NoteStructureChange();
        s.active = s.loaded.back().get();
    }
    return s.active;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
    auto& s = S();
    if (!s.dontDestroy) {
        s.dontDestroy = std::make_unique<Scene>(DontDestroyOnLoadName, -1);
    }
    return s.dontDestroy.get();
}

void SceneManager::MoveToDontDestroyOnLoad(GameObject* root) {
    Scene* target = DontDestroyOnLoadScene();
    Scene* from = root->scene();
    if (from == target) {
        return;
    }
    // Holds the object while it belongs to neither list of roots.
    auto self = from->RemoveRoot(root);
    root->MoveToScene(target);
    target->AddRoot(std::move(self));
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
    S().listeners.push_back(std::move(listener));
}

void SceneManager::Reset() {
    auto& s = S();
    s.pending.clear();
    // Removing from the back leaves the active scene valid at each step.
    while (!s.loaded.empty()) {
        RemoveScene(s.loaded.back().get());
    }
    if (s.dontDestroy) {
        // This scene is not in `loaded`, so the loop above has not touched its objects.
        DestroyScene(s.dontDestroy.get());
        s.dontDestroy.reset();
    }
    s.active = nullptr;
    s.building = nullptr;
    s.listeners.clear();
}

void SceneManager::ResetAll() {
    Reset();
    S().builders.clear();
}

} // namespace engine
