#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls the lifecycle hooks:
//   Awake      once, when the object is first active in the hierarchy;
//   OnEnable   each time the component becomes enabled on an active object;
//   Start      once, before the component's first Update;
//   Update / LateUpdate every frame while enabled on an active object;
//   OnDisable  when it stops being enabled or active, and before OnDestroy;
//   OnDestroy  once, when the component or its object is destroyed (only if it woke).
// A component destroyed during its own Awake is never enabled and never starts.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it is stopped when this component
    // is destroyed or its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Lower runs first among components that start or update in the same frame.
    int executionOrder = 0;

private:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroyed = false;
    bool _registered = false;
};

} // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
} // namespace engine
