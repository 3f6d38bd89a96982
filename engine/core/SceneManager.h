#pragma once
// SceneManager: loads scenes from data/scenes/<name>.json, synchronously or over frames.
// Loading destroys every object of the active scene except those kept by
// Object::DontDestroyOnLoad, then builds the new scene's objects (Awake / OnEnable at once,
// Start before their first Update).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Template;

// A scene loading over frames. progress rises to 0.9 on the frame after the request (the
// scene is read); the frame after that, or the first frame after allowSceneActivation is
// set, the scene is switched in: progress 1, isDone.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string scene) : scene_(std::move(scene)) {}
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }
    // Hold the switch at 0.9 while false.
    bool allowSceneActivation = true;

private:
    friend class SceneSet;
    std::string scene_;
    std::shared_ptr<const Template> data_;
    std::int64_t requestFrame_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    // Loads "scenes/<name>" now. False (logged, nothing changed) when the file is missing or
    // does not parse.
    static bool LoadScene(std::string_view name);
    // Loads a parsed scene now (tools and tests that build scenes in memory).
    static bool LoadScene(std::string_view name, const Template& scene);
    // Starts loading "scenes/<name>"; the file is read and checked at once, so this returns
    // null (logged) when it cannot load.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // The active scene; null only while no Engine is alive.
    static Scene* GetActiveScene();
    // The scene of the objects kept across loads.
    static Scene* GetDontDestroyOnLoadScene();

    // Called after each scene switch with the new active scene. Returns an id for Remove.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);
};

// The scenes of one Engine (engine-internal; game code uses SceneManager).
class SceneSet {
public:
    SceneSet();
    ~SceneSet();

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }

    bool Load(std::string_view name, const Template& scene);
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name, std::shared_ptr<const Template> scene,
                                                  std::int64_t frame);
    // Frame phase 6: moves the first pending asynchronous load one step on.
    void Advance(std::int64_t frame);
    // After removals: frees the scenes that were unloaded.
    void ReleaseUnloaded();
    void DontDestroyOnLoad(GameObject& object);

    // The active scene, then the kept objects' scene.
    std::vector<Scene*> loaded();

    int AddListener(std::function<void(Scene&)> listener);
    void RemoveListener(int id);

    // Teardown / reset: every scene (active, kept, unloading), for DestroyEverything.
    std::vector<Scene*> all();
    // Reset: a new empty active scene, no pending loads.
    void Reset();

private:
    void Switch(std::string_view name, const Template& scene);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
