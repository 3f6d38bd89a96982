#pragma once
// Transform: the pose of a game object (local position, rotation, scale relative to its
// parent) and its place in the hierarchy (parent, ordered children, which it owns).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

// Which axes Translate and Rotate use.
enum class Space { Self, World };

class Transform final : public Component {
public:
    ~Transform() override;

    // --- Local pose (relative to the parent; metres, degrees) --------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- World pose ---------------------------------------------------------------------
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Scale of the object in the world (exact without skewing parents).
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    // Unit axes of the object in world space (+z forward, +x right, +y up).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;      // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turns the object so that forward points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Set whenever this transform's local pose or parent changes; whoever reads it clears it.
    bool hasChanged = false;
    // Goes up whenever the local pose or the parent is set (also to the same value), never
    // down: a system that remembered it can tell cheaply that nothing was set since.
    std::uint32_t version() const { return version_; }

    // --- Hierarchy ------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Moves the object under `parent` (null: a root of its scene). With worldPositionStays
    // the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    // Child by index in sibling order; null (and an assertion) when out of range.
    Transform* GetChild(std::size_t index) const;
    // Descendant by a path of child names ("Sand/shazi"); null when there is none.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True for this transform itself and for any descendant of `ancestor`.
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneSet;
    friend class World;
    friend class TemplateBuilder;

    Transform(std::shared_ptr<ObjectLife> life, GameObject& owner);

    // The vector that owns this transform's object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>* OwnerList() const;
    void Touch() {
        hasChanged = true;
        ++version_;
    }

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint32_t version_ = 0;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
