/*
 * Holds a scene's name, index and shared ownership of its root objects; anyone may read them, but
 * only the friend classes change the roots.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    // Returns the live list: iterate over a copy if the loop may add or remove roots.
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return _roots; }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;

    void AddRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* object);

    std::string _name;
    // SceneManager passes -1 when no registered builder belongs to the name.
    int _buildIndex;
    bool _loaded = true;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

} // namespace engine
