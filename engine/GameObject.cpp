/*
 * Builds and edits the tree of game objects and keeps component activation in step with it. Each
 * object is owned by a shared pointer in its parent's child list or, for a root, in its scene's
 * root list, and moving it means moving that pointer. Changes that can flip activity record the
 * old state first, apply the edit, then let UpdateActivation compare and run the hooks through
 * World. Structural edits also call World::NoteStructureChange, which caches such as the main
 * camera's rely on.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    // A child always joins its parent's scene; only a root asks the scene manager for one.
    Scene* scene = parent ? parent->_scene : SceneManager::SceneForNewObjects();
    auto object = std::make_shared<GameObject>(name, scene);
    GameObject* raw = object.get();
    World::NoteStructureChange();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        scene->AddRoot(std::move(object));
    }
    return raw;
}

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() {
    // Objects released without DestroyNow (a scene torn down at exit) must not leave
    // their components in the registry.
    for (auto& c : _components) {
        World::Unregister(c.get());
    }
}

bool GameObject::activeInHierarchy() const {
    if (_destroyed) {
        return false;
    }
    for (const GameObject* go = this; go; go = go->_parent) {
        if (!go->_activeSelf) {
            return false;
        }
    }
    // An object without a scene counts as loaded, so only its own flags and those of its ancestors
    // decide.
    return _scene == nullptr || _scene->isLoaded();
}

bool GameObject::IsGone(const Component* c) { return c->_destroyed; }

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before World::Activate, since hooks run from there may call
    // gameObject() or transform().
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    World::Register(raw);
    if (activeInHierarchy()) {
        World::Activate(raw);
    }
}

// Visits parents before their children. The full activity test is needed only at the top, because
// below it each child's own flag is enough once its ancestors are known to be active.
void GameObject::VisitHierarchy(bool includeInactive, const std::function<void(const GameObject&)>& visit) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    visit(*this);
    // Copy: a visitor may add or remove children.
    auto children = _children;
    for (auto& child : children) {
        if (includeInactive || child->_activeSelf) {
            child->VisitHierarchy(includeInactive, visit);
        }
    }
}

// `wasActive` must be read before the edit. Switching on a child of an inactive parent gives false
// before and after, so nothing runs.
void GameObject::UpdateActivation(bool wasActive) {
    bool isActive = activeInHierarchy();
    if (isActive == wasActive) {
        return;
    }
    // Collect the objects whose active-in-hierarchy state flips: this one and every
    // descendant that is active by its own flag.
    std::vector<GameObject*> affected;
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        affected.push_back(go);
        for (auto& child : go->_children) {
            if (child->_activeSelf) {
                collect(child.get());
            }
        }
    };
    collect(this);
    for (GameObject* go : affected) {
        // A copy, because a hook may add components to this object while the loop runs.
        auto components = go->_components;
        for (auto& c : components) {
            if (isActive) {
                // Tested again for each component: an earlier hook may have switched this object
                // or an ancestor off.
                if (go->activeInHierarchy()) {
                    World::Activate(c.get());
                }
            } else {
                World::Deactivate(c.get());
            }
        }
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    bool wasActive = activeInHierarchy();
    _activeSelf = active;
    World::NoteStructureChange();
    UpdateActivation(wasActive);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent || _destroyed) {
        return;
    }
    // Read while the old parent is still attached; afterwards the same transform could give a
    // different world position.
    Vector3 world = _transform.position();
    bool wasActive = activeInHierarchy();
    World::NoteStructureChange();
    // Holds ownership between the two lists; without it, erasing the old entry could destroy this
    // object in the middle of the move.
    std::shared_ptr<GameObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        self = *it;
        siblings.erase(it);
    } else {
        self = _scene->RemoveRoot(this);
    }
    _parent = parent;
    if (parent) {
        if (parent->_scene != _scene) {
            // Done before the activation check, which depends on whether the new scene is loaded.
            MoveToScene(parent->_scene);
        }
        parent->_children.push_back(std::move(self));
    } else {
        _scene->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPosition(world);
    }
    UpdateActivation(wasActive);
}

void GameObject::MoveToScene(Scene* scene) {
    World::NoteStructureChange();
    _scene = scene;
    for (auto& child : _children) {
        child->MoveToScene(scene);
    }
}

// Looks at direct children only, active or not; FindInHierarchy searches the object itself and
// then its whole subtree, depth first.
GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindInHierarchy(const std::string& name) {
    if (_name == name) {
        return this;
    }
    for (auto& child : _children) {
        if (GameObject* found = child->FindInHierarchy(name)) {
            return found;
        }
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->roots();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) {
        return;
    }
    // A copied pointer, so the object survives the erase below.
    auto self = *it;
    World::NoteStructureChange();
    list.erase(it);
    // Clamped after the erase, so the index counts the remaining siblings. With four siblings,
    // three remain and SetAsLastSibling's 1 << 30 becomes 3, the end of the list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void Destroy(GameObject* object) { World::RequestDestroy(object); }
void Destroy(Component* component) { World::RequestDestroy(component); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    // The whole tree moves, since a child cannot be in another scene than its parent.
    GameObject* root = object;
    while (root->parent()) {
        root = root->parent();
    }
    SceneManager::MoveToDontDestroyOnLoad(root);
}

GameObject* FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    for (Scene* scene : SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            root->VisitHierarchy(false, [&](const GameObject& go) {
                // The visit cannot be stopped early, so this test keeps the first match in scene
                // and hierarchy order. Inactive objects are not visited.
                if (!found && go.tag == tag) {
                    found = const_cast<GameObject*>(&go);
                }
            });
        }
    }
    return found;
}

} // namespace engine
