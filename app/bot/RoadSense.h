#pragma once
// RoadSense: what the smart bot sees of the road around the player's wheel, through the
// same physics queries the game uses: "scene" obstacles ahead on the wheel's lane that a big
// wheel cannot pass, whether the wheel is in the air, and charge pickups coming up. Reuses
// its query buffer, so looking allocates nothing once it has grown.
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class GameObject;
template <class T>
class Ref;
}  // namespace engine

namespace bot {

// The wheel as the bot sees it.
struct WheelView {
    glm::vec3 position{0.0f};  // world centre, metres
    float speedZ = 0.0f;       // forward speed, m/s
    float radius = 0.48f;      // collider radius now, metres
    float bigRadius = 1.8f;    // collider radius when fully grown, metres
    int lane = 0;              // 0-3; the lane's colliders are on layer 9 + lane
    const engine::Collider* self = nullptr;  // the wheel's own collider, never "ground"
};

class RoadSense {
public:
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    static constexpr const char* kObstacleTag = "scene";  // obstacles a big wheel cannot pass

    RoadSense() { hits_.reserve(64); }

    // Distance in metres along +z from the wheel to the first point within `reach` where a
    // fully grown wheel (resting on the ground under this one) would touch a "scene"
    // obstacle on the wheel's lane or the shared layer 0; kNone when the way is clear.
    // 0 means the wheel is next to one now.
    float ObstacleAhead(const WheelView& wheel, float reach);

    // Nothing solid of the lane or layer 0 (other than the wheel itself) within `clearance`
    // metres of the wheel's surface: no ground to push on.
    bool Airborne(const WheelView& wheel, float clearance = 0.3f);

    // An active pickup from `pickups` lies between `behind` metres behind and `ahead` metres
    // ahead of the wheel along z.
    static bool PickupNear(const WheelView& wheel, const std::vector<engine::Ref<engine::GameObject>>& pickups,
                           float behind, float ahead);

private:
    bool ObstacleAt(const glm::vec3& centre, float radius, unsigned mask);

    std::vector<engine::Collider*> hits_;  // query buffer, kept between looks
};

}  // namespace bot
