/*
 * Poses are stored only in local form; world values are worked out on each call by walking up the
 * parent chain, so nothing needs refreshing when an ancestor moves. World setters convert into the
 * parent's space and end in the local setters, which mark the change through Touch. Touch reaches
 * this transform only, so its children's versions stay as they were. The hierarchy is a set of
 * owning vectors, a parent's children_ or a scene's roots_, and reparenting or reordering moves
 * the object's unique_ptr between or within them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::Transform(std::shared_ptr<ObjectLife> life, GameObject& owner) : Component(std::move(life), owner) {}

Transform::~Transform() {
    // Children go before the components of this object (GameObject's destructor order).
    children_.clear();
}

// --- Local pose -------------------------------------------------------------------------

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Touch();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// --- World pose -------------------------------------------------------------------------

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation. With scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = rotation for local; the inverse has to stand on the left because
    // quaternion products don't commute.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies axis by axis and ignores rotations between the levels: parent (2, 1, 1) over local
// (3, 1, 1) gives (6, 1, 1).
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        SetPosition(position() + TransformDirection(delta));
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        const glm::quat world = rotation();
        SetRotation(r * world);
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction to normalize, so the rotation stays as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

// --- Hierarchy --------------------------------------------------------------------------

std::vector<std::unique_ptr<GameObject>>* Transform::OwnerList() const {
    // The parent is tested first: a child has its own scene_ cleared by SetParent, and only a root
    // is listed in roots_.
    if (parent_) return &parent_->children_;
    if (gameObject().scene_) return &gameObject().scene_->roots_;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also accepts the transform itself, so this refuses self-parenting too. A cycle
    // would make the upward walks, such as root() and rotation(), run forever.
    if (parent && parent->IsChildOf(*this)) {
        Log::Assert(false, fmt::format("SetParent: \"{}\" cannot become a child of its own descendant \"{}\"",
                                       gameObject().name(), parent->gameObject().name()));
        return;
    }
    if (parent && parent->destroyed()) {
        Log::Assert(false, fmt::format("SetParent: parent \"{}\" of \"{}\" is destroyed",
                                       parent->gameObject().name(), gameObject().name()));
        return;
    }
    std::vector<std::unique_ptr<GameObject>>* from = OwnerList();
    Scene* scene = gameObject().scene();
    // A null scene passes when a parent is given, so objects in a hierarchy outside any scene can
    // still be moved within it.
    if (!from || (!parent && !scene)) {
        Log::Assert(false, fmt::format("SetParent: \"{}\" is not in a scene; create objects with "
                                       "GameObject::Create or Instantiate", gameObject().name()));
        return;
    }
    // Must be read before parent_ changes, since they are computed through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasInScene = scene != nullptr;

    auto it = std::find_if(from->begin(), from->end(), [this](const auto& p) { return p.get() == &gameObject(); });
    std::unique_ptr<GameObject> self = std::move(*it);
    from->erase(it);
    if (parent) {
        parent->children_.push_back(std::move(self));
        gameObject().scene_ = nullptr;
    } else {
        scene->roots_.push_back(std::move(self));
        gameObject().scene_ = scene;
    }
    parent_ = parent;

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3. An
        // axis where the parent's scale is 0 can't be divided, so it takes the world value as is.
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Needed when worldPositionStays is false, where no setter has run although the parent
    // changed.
    Touch();
    // Both calls come after the move, when the parent links already describe the new place.
    if (!wasInScene && gameObject().scene()) gameObject().RegisterBehaviours();
    gameObject().RefreshActive();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        Log::Assert(false, fmt::format("GetChild({}): \"{}\" has {} children", index, gameObject().name(),
                                       children_.size()));
        return nullptr;
    }
    return &children_[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same as "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child with the name wins, with no backtracking: if two children are called "a"
        // and only the second holds "b", "a/b" gives null.
        for (const auto& child : t->children_) {
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    // An empty path, or one of slashes only, never leaves this transform and gives null.
    return t == this ? nullptr : const_cast<Transform*>(t);
}

std::size_t Transform::GetSiblingIndex() const {
    const auto* list = OwnerList();
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == &gameObject()) return i;
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto* list = OwnerList();
    if (!list) return;
    const std::size_t from = GetSiblingIndex();
    // The list holds at least this object, so size() - 1 can't wrap. Larger indices mean the last
    // place.
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    std::unique_ptr<GameObject> self = std::move((*list)[from]);
    // index is the final position, so it needs no shift after the erase: moving A to 2 in [A, B,
    // C, D] goes through [B, C, D] to [B, C, A, D].
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Transform::SetAsLastSibling() {
    if (auto* list = OwnerList()) SetSiblingIndex(list->size() - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
