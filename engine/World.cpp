/*
 * Keeps one registry of components and takes them through their lifecycle: Activate wakes and
 * enables, StartPending runs the first Start, the two update passes run the rest, and
 * ProcessDestroyQueue tears down. Flags on each component record which hooks have run, and they
 * are set before the hook is called, so a hook that throws or re-enters is not run twice. Hooks
 * may add, disable or destroy components at any point, so loops work on moved-out lists or fixed
 * counts, and a removed component leaves a null slot until Compact runs.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {
namespace {

struct WorldState {
    std::vector<Component*> components;  // creation order; nullptr where one was removed
    std::vector<Component*> pendingStart;
    std::vector<Ref<Component>> deferred;
    int deferDepth = 0;
    std::vector<std::shared_ptr<Object>> destroyQueue;  // held alive until processed
    bool needsCompact = false;
    bool needsSort = false;
    // Starts at 1, so a cache that holds 0 as its last seen version is always refreshed on first
    // use.
    uint64_t structureVersion = 1;
};

WorldState& S() {
    static WorldState state;
    return state;
}

// Calls a lifecycle hook and keeps the frame going when it throws: the failure is
// logged and the operation in progress stops.
template <class F>
void Guarded(const char* what, Component* c, F&& f) {
    // Only exceptions derived from std::exception stop here. The caller carries on afterwards: a
    // component whose Awake threw can still get OnEnable and Start.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + c->name() + ": " + e.what());
    }
}

bool Runnable(Component* c) {
    return c && !c->IsDestroyRequested() && c->enabled() && c->gameObject().activeInHierarchy();
}

void Compact() {
    auto& s = S();
    if (!s.needsCompact) {
        return;
    }
    std::erase(s.components, nullptr);
    s.needsCompact = false;
}

} // namespace

uint64_t World::StructureVersion() { return S().structureVersion; }

void World::NoteStructureChange() { ++S().structureVersion; }

void World::Register(Component* component) {
    auto& s = S();
    ++s.structureVersion;
    s.components.push_back(component);
    component->_registered = true;
    s.needsSort = true;
}

// The slot is nulled instead of erased because a pass may be walking the list by index; erasing
// would shift later components and make it skip one.
void World::Unregister(Component* component) {
    auto& s = S();
    if (!component->_registered) {
        return;
    }
    component->_registered = false;
    ++s.structureVersion;
    auto it = std::find(s.components.begin(), s.components.end(), component);
    if (it != s.components.end()) {
        *it = nullptr;
        s.needsCompact = true;
    }
    std::erase(s.pendingStart, component);
}

// Visits disabled and inactive components too, but none marked for destruction. The count is taken
// up front, so components added by a visit are not visited; the second bound covers a list that
// shrinks meanwhile.
void World::ForEachComponent(const std::function<void(Component*)>& visit) {
    auto& s = S();
    size_t count = s.components.size();
    for (size_t i = 0; i < count && i < s.components.size(); ++i) {
        Component* c = s.components[i];
        if (c && !c->_destroyed && !c->IsDestroyRequested()) {
            visit(c);
        }
    }
}

void World::Activate(Component* c) {
    auto& s = S();
    ++s.structureVersion;
    // Only the first wake is deferred. A component that is already awake is enabled at once, even
    // inside a defer scope.
    if (s.deferDepth > 0 && !c->_awoken) {
        s.deferred.emplace_back(c);
        return;
    }
    if (c->_destroyed || c->IsDestroyRequested()) {
        return;
    }
    if (!c->_awoken) {
        c->_awoken = true;
        Guarded("Awake", c, [&] { c->Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object, so both are checked again.
    // A later Activate then goes straight to the enable step, as _awoken stays set.
    if (c->IsDestroyRequested() || !c->gameObject().activeInHierarchy()) {
        return;
    }
    if (c->_enabled && !c->_enableCalled) {
        c->_enableCalled = true;
        Guarded("OnEnable", c, [&] { c->OnEnable(); });
        // Enabling, disabling and enabling again before the first Start must leave one entry,
        // hence the search. A component that has started is never queued again.
        if (!c->_started && std::find(s.pendingStart.begin(), s.pendingStart.end(), c) == s.pendingStart.end()) {
            s.pendingStart.push_back(c);
        }
    }
}

// Routines stop even if the component was never enabled, while OnDisable runs only to match an
// earlier OnEnable.
void World::Deactivate(Component* c) {
    ++S().structureVersion;
    RoutineRunner::StopAllOwnedBy(c);
    if (c->_enableCalled) {
        c->_enableCalled = false;
        Guarded("OnDisable", c, [&] { c->OnDisable(); });
    }
}

void World::StartPending() {
    auto& s = S();
    // A Start that activates other components adds them to the emptied member list, so they wait
    // for the next call and this loop is undisturbed.
    auto pending = std::move(s.pendingStart);
    s.pendingStart.clear();
    std::stable_sort(pending.begin(), pending.end(),
                     [](Component* a, Component* b) { return a->executionOrder < b->executionOrder; });
    for (Component* c : pending) {
        if (!c->_registered || c->_started) {
            continue;
        }
        if (!Runnable(c)) {
            // Not runnable now (disabled again before its first frame): start later.
            if (!c->_destroyed && !c->IsDestroyRequested()) {
                s.pendingStart.push_back(c);
            }
            continue;
        }
        c->_started = true;
        Guarded("Start", c, [&] { c->Start(); });
    }
}

namespace {
// Visits the registry in execution order. Components are only released at the end of
// the frame, so a slot read here is either live or null; those added during the pass
// are left for the next frame.
template <class F>
void ForEachRunnable(F&& f) {
    auto& s = S();
    if (s.needsSort) {
        // The comparison dereferences every slot, so null ones must go first. The sort is stable:
        // A, B, C with orders 0, -5, 0 run as B, A, C. Changing executionOrder alone does not
        // trigger a new sort; the next Register does.
        Compact();
        std::stable_sort(s.components.begin(), s.components.end(),
                         [](Component* a, Component* b) { return a->executionOrder < b->executionOrder; });
        s.needsSort = false;
    }
    size_t count = s.components.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = s.components[i]) {
            f(c);
        }
    }
}
} // namespace

void World::UpdateAll() {
    ForEachRunnable([](Component* c) {
        // Checked right before each call, so a component disabled or destroyed by an earlier one
        // in the same pass is skipped.
        if (c->_started && Runnable(c)) {
            Guarded("Update", c, [&] { c->Update(); });
        }
    });
}

void World::LateUpdateAll() {
    ForEachRunnable([](Component* c) {
        if (c->_started && Runnable(c)) {
            Guarded("LateUpdate", c, [&] { c->LateUpdate(); });
        }
    });
}

void World::RequestDestroy(GameObject* object) {
    if (!object || object->_destroyRequested) {
        return;
    }
    object->_destroyRequested = true;
    // The whole subtree is flagged at once, which stops its updates immediately, but only the top
    // object is queued. A later request for anything below it returns early, since DestroyNow
    // handles the subtree.
    object->VisitHierarchy(true, [](const GameObject& go) {
        for (auto& c : go.components()) {
            c->_destroyRequested = true;
        }
        const_cast<GameObject&>(go)._destroyRequested = true;
    });
    S().destroyQueue.push_back(object->shared_from_this());
}

void World::RequestDestroy(Component* component) {
    if (!component || component->_destroyRequested) {
        return;
    }
    component->_destroyRequested = true;
    S().destroyQueue.push_back(component->shared_from_this());
}

void World::DestroyHooks(Component* c) {
    if (c->_destroyed) {
        return;
    }
    RoutineRunner::StopAllOwnedBy(c);
    World::Deactivate(c);
    c->_destroyed = true;
}

void World::DestroyNow(GameObject* object) {
    // An object already torn down with its scene or an ancestor (a Destroy followed by a
    // scene load in the same frame) has nothing left to destroy, and its scene and
    // parent may be freed.
    if (!object || object->_destroyed) {
        return;
    }
    // Detaching below may release the last other owner, while the raw pointers in the list are
    // still needed afterwards.
    auto keepAlive = object->shared_from_this();
    std::vector<GameObject*> all;
    object->VisitHierarchy(true, [&](const GameObject& go) { all.push_back(const_cast<GameObject*>(&go)); });
    for (GameObject* go : all) {
        go->_destroyRequested = true;
        for (auto& c : go->_components) {
            c->_destroyRequested = true;
        }
    }
    // Disable everything first, then tell everything it is destroyed.
    std::vector<Component*> woke;
    for (GameObject* go : all) {
        for (auto& c : go->_components) {
            // Must be read before DestroyHooks, which sets _destroyed. A component that never woke
            // gets no OnDestroy.
            bool wasAwake = c->_awoken && !c->_destroyed;
            DestroyHooks(c.get());
            if (wasAwake) {
                woke.push_back(c.get());
            }
        }
    }
    for (Component* c : woke) {
        Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    }
    for (GameObject* go : all) {
        for (auto& c : go->_components) {
            Unregister(c.get());
        }
    }
    // Detach from the parent or the scene; releasing the last owner expires every Ref.
    if (GameObject* parent = object->_parent) {
        std::erase_if(parent->_children, [&](auto& child) { return child.get() == object; });
        ++S().structureVersion;
        object->_parent = nullptr;
    } else if (Scene* scene = object->_scene) {
        scene->RemoveRoot(object);
    }
    // A descendant that the destroy queue still holds outlives this object and its
    // scene: it must not point at either.
    for (GameObject* go : all) {
        go->_destroyed = true;
        go->_scene = nullptr;
        if (go != object) {
            go->_parent = nullptr;
        }
    }
}

void World::ProcessDestroyQueue() {
    auto& s = S();
    // Hooks may request more destruction; those requests land in the emptied queue and are handled
    // by another round of this same call.
    while (!s.destroyQueue.empty()) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& item : queue) {
            if (auto* go = dynamic_cast<GameObject*>(item.get())) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(item.get())) {
                // Already torn down along with its object, so _gameObject must not be followed any
                // more.
                if (c->_destroyed) {
                    continue;
                }
                bool wasAwake = c->_awoken;
                DestroyHooks(c);
                if (wasAwake) {
                    Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
                }
                Unregister(c);
                auto& list = c->_gameObject->_components;
                std::erase_if(list, [&](auto& p) { return p.get() == c; });
            }
        }
    }
    Compact();
}

bool World::IsAwakeDeferred() { return S().deferDepth > 0; }

void World::BeginDeferAwake() { ++S().deferDepth; }

void World::EndDeferAwake() {
    auto& s = S();
    // With nested scopes the depth goes from 2 to 1 and nothing wakes yet; only the return to 0
    // flushes the list.
    if (--s.deferDepth > 0) {
        return;
    }
    while (!s.deferred.empty()) {
        auto deferred = std::move(s.deferred);
        s.deferred.clear();
        for (auto& ref : deferred) {
            Component* c = ref.get();
            // Components destroyed meanwhile give null, and those on inactive objects are dropped
            // here; they wake when Activate is next called for them.
            if (c && c->gameObject().activeInHierarchy()) {
                Activate(c);
            }
        }
    }
}

// Only empty slots leave the registry. The structure version runs on, so a number cached earlier
// does not come round again.
void World::Reset() {
    auto& s = S();
    s.deferred.clear();
    s.deferDepth = 0;
    s.pendingStart.clear();
    s.destroyQueue.clear();
    Compact();
}

} // namespace engine
