#pragma once
// KeyFlyIn: the key pickup's way into the race window's key panel. The 3D key is shown in
// the UI where the camera sees it, flies to the panel's next free slot in one second and is
// counted (one chest key, the level's key marked as taken) when it arrives.
#include <glm/vec2.hpp>

#include "engine/core/Tweens.h"
#include "engine/ui/GObject.h"
#include "engine/ui/UITypes.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class GGraph;
}

namespace game {

class UIGameMain;

class KeyFlyIn {
public:
    static constexpr float kFlySeconds = 1.0f;
    static constexpr float kKeyScale = 50.0f;

    KeyFlyIn() = default;
    ~KeyFlyIn();
    KeyFlyIn(const KeyFlyIn&) = delete;
    KeyFlyIn& operator=(const KeyFlyIn&) = delete;

    void Bind(UIGameMain* main) { main_ = main; }
    // Ends a fly-in under way without counting it (the window goes).
    void Unbind();

    // Flies `key` (handed over: it goes with the fly-in) to the slot of GetKeyMovePos.
    void KeyMove(engine::GameObject* key);
    // keyCom's position plus that of its slot for the keys held: gpPosKey1 for none,
    // gpPosKey2 for one, gpPosKey3 for more (the window content's coordinates).
    engine::ui::Vec2 GetKeyMovePos() const;
    // The key's holder while it flies.
    engine::ui::GGraph* holder() const;
    bool flying() const { return static_cast<bool>(holder_); }

private:
    // Where the main camera shows `world`, in the window content's coordinates.
    engine::ui::Vec2 ScreenPositionOf(const glm::vec3& world) const;
    void Arrive();

    UIGameMain* main_ = nullptr;
    engine::ui::UIRef<engine::ui::GObject> holder_;
    engine::Tweener<glm::vec2> move_;
    int level_ = 0;  // the level whose key flies
};

}  // namespace game
