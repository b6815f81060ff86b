/*
 * Looks up, adds and removes a scene's root objects, reporting each change of the list to World.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& root : _roots) {
        if (root->name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::shared_ptr<GameObject> object) {
    World::NoteStructureChange();
    _roots.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* object) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == object; });
    if (it == _roots.end()) {
        return nullptr;
    }
    // This copy of the pointer keeps the object alive through the erase, so the caller can hand it
    // to another scene.
    auto self = *it;
    World::NoteStructureChange();
    _roots.erase(it);
    return self;
}

} // namespace engine
