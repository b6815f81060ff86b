#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool _done = false;
};

// Scenes are made by named builders (registered once, in build order). Loading
// builds the scene's objects with their wake deferred until the builder returns.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    static int BuildIndexOf(const std::string& name);
    static std::string NameOfBuildIndex(int buildIndex);

    // Loads at the end of the current frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at the end of the next frame, so the load completes on a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Loads now, outside the frame loop (test set-up and the program's first scene).
    static Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadSceneNow(const std::string& name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static bool IsSceneLoaded(const std::string& name);
    static std::vector<Scene*> AllLoadedScenes();  // in load order, the surviving objects' scene last
    static int sceneCount();

    // Called by the frame loop once per frame, after the end-of-frame routines.
    static void ProcessPending();

    // Where GameObject::Create puts a root object.
    static Scene* SceneForNewObjects();
    static void MoveToDontDestroyOnLoad(GameObject* root);
    static Scene* DontDestroyOnLoadScene();

    // Callbacks after a scene has been loaded (the scene's objects are awake).
    static void AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);

    // Destroys every scene and forgets pending loads; keeps the registered builders.
    static void Reset();
    // Also forgets the builders.
    static void ResetAll();
};

} // namespace engine
