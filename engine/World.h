#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The registry of live components and the driver of their lifecycle. Only the engine
// calls the mutating members; game code uses GameObject, Component and Destroy.
class World {
public:
    static void ForEachComponent(const std::function<void(Component*)>& visit);

    // Counts changes to what is live and where: components added, removed, enabled or
    // disabled, objects activated, deactivated, created, destroyed, moved in the hierarchy or
    // between scenes. Whatever is worked out from the scenes' structure (the main camera, the
    // world's renderers) can be kept while it stays the same. A field changed in place (a
    // tag, a sorting order) does not count.
    static uint64_t StructureVersion();
    static void NoteStructureChange();

    // Frame phases, in the order the frame loop runs them.
    static void StartPending();
    static void UpdateAll();
    static void LateUpdateAll();
    static void ProcessDestroyQueue();

    // Runs the wake and enable of a component whose object became active in the hierarchy.
    static void Activate(Component* component);
    static void Deactivate(Component* component);

    static void RequestDestroy(GameObject* object);
    static void RequestDestroy(Component* component);
    // Destroys at once (scene unload); disable and destroy hooks still run.
    static void DestroyNow(GameObject* object);

    static bool IsAwakeDeferred();
    static void BeginDeferAwake();
    static void EndDeferAwake();

    // Drops every object of every scene without running hooks' side effects beyond
    // disable/destroy; used by tests and at shutdown.
    static void Reset();

private:
    friend class GameObject;
    static void Register(Component* component);
    static void Unregister(Component* component);
    static void DestroyHooks(Component* component);
};

// While alive, components added to objects are not woken; they wake, in the order
// they were added, when the outermost scope ends. Scene builders and prefab builders
// run inside one so that their serialized fields are set before Awake.
class DeferAwake {
public:
    DeferAwake() { World::BeginDeferAwake(); }
    ~DeferAwake() { World::EndDeferAwake(); }
    DeferAwake(const DeferAwake&) = delete;
    DeferAwake& operator=(const DeferAwake&) = delete;
};

} // namespace engine
