/*
 * Builds the scene tree: an object owns its children and components through shared pointers and
 * refers up to its parent and scene with plain ones. Components enter through AddComponent, which
 * passes them to AttachComponent, and are found again by type with dynamic_cast. The downward
 * searches gather matches through VisitHierarchy, while the upward one climbs the parent pointers.
 * The scene-wide searches at the end use World::ForEachComponent instead.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

// Forward declarations suffice for the pointers held in the class body. The member templates need
// the complete Component only when instantiated, by which time the includes further down have
// supplied it.
class Component;
class Scene;

class GameObject final : public Object {
public:
    // Creates an object under `parent`, or at the root of the scene being built (or the
    // active scene when none is being built).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return _parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    // Hands out the live list rather than a copy, so a loop that adds or removes children while it
    // runs has to iterate over its own copy.
    const std::vector<std::shared_ptr<GameObject>>& children() const { return _children; }
    GameObject* FindChild(const std::string& name) const;
    // This object or the first of its descendants, depth first, with that name.
    GameObject* FindInHierarchy(const std::string& name);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        // The pointer is read before the move, because the move leaves `component` empty. The
        // caller gets a non-owning pointer.
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            // The cast matches base classes and interfaces as well as exact types:
            // GetComponent<Graphic>() also finds an Image. With several matches, the earliest in
            // `_components` wins.
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            auto found = go.GetComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        });
        return out;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Gathers the full list before taking its front, so the whole subtree is walked even when
        // this object has a match itself.
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    template <class T>
    T* GetComponentInParent() const {
        // The climb starts at this object, so its own component wins over a parent's. Activity is
        // not tested, so inactive parents count too.
        for (const GameObject* go = this; go; go = go->_parent) {
            if (auto* t = go->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }

    // Visits this object and its descendants, depth first, parents before children.
    void VisitHierarchy(bool includeInactive, const std::function<void(const GameObject&)>& visit) const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class World;

    void AttachComponent(std::shared_ptr<Component> component);
    static bool IsGone(const Component* c);
    void UpdateActivation(bool wasActive);
    void MoveToScene(Scene* scene);

    std::string _name;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    bool _activeSelf = true;
    bool _destroyed = false;  // its hierarchy has been torn down; only its last owners keep it
    // Receives this object while it is still under construction. Members initialize in declaration
    // order, so `_children` and `_components` do not exist yet when the Transform constructor
    // runs.
    Transform _transform{*this};
    std::vector<std::shared_ptr<GameObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
};

// Destruction is deferred to the end of the frame; the object is then disabled,
// told it is destroyed, and released.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps the object (a root) alive across single scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

GameObject* FindWithTag(const std::string& tag);

} // namespace engine

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
// Defined after the includes because the body uses Component and World directly, not just through
// T. The default argument stays on the earlier declaration, as C++ forbids repeating it.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::ForEachComponent([&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) {
            // Only the activity of the object and its parents is tested; the component's own state
            // is not looked at here.
            if (includeInactive || c->gameObject().activeInHierarchy()) {
                out.push_back(t);
            }
        }
    });
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
} // namespace engine
