#pragma once
// Scene: a named set of root game objects (which it owns) plus the scene's settings from its
// file. The active scene holds what the game builds; one more scene holds the objects kept
// across loads (DontDestroyOnLoad).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, nlohmann::json settings = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Unique per scene made in this process (1, 2, ...): tells a newly loaded scene from an
    // earlier one, even one that had the same name or address.
    std::uint64_t serial() const { return serial_; }
    // Settings block of the scene file (fog, sky, ...), null when it has none.
    const nlohmann::json& settings() const { return settings_; }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(std::size_t index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // The object at a path of names whose first name is a root's ("GameControl/StartPoint"),
    // active or not; null when there is none.
    GameObject* Find(std::string_view path) const;

    // Places a detached object tree as a root of this scene: its behaviours join the
    // engine, and Awake / OnEnable run for the active ones.
    GameObject* Adopt(std::unique_ptr<GameObject> root);

private:
    friend class Transform;
    friend class GameObject;
    friend class SceneSet;
    friend class World;

    std::string name_;
    std::uint64_t serial_;
    nlohmann::json settings_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
