#pragma once
// RoadSense: what the smart bot sees of the road around the player's wheel, through the
// same physics queries the game uses: "scene" obstacles ahead on the wheel's lane that a big
// wheel cannot pass, whether the wheel is in the air, charge pickups coming up, and the
// track elements ahead (sand, springs, tilting blocks, gliders, glass, boards, bridges),
// told apart by the behaviour on their colliders. Reuses its query buffer, so looking
// allocates nothing once it has grown.
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace bot {

// The wheel as the bot sees it.
struct WheelView {
    glm::vec3 position{0.0f};  // world centre, metres
    float speedZ = 0.0f;       // forward speed, m/s
    float radius = 0.48f;      // collider radius now, metres
    float bigRadius = 1.8f;    // collider radius when fully grown, metres
    float smallRadius = 0.48f; // collider radius when fully shrunk, metres
    int lane = 0;              // 0-3; the lane's colliders are on layer 9 + lane
    const engine::Collider* self = nullptr;  // the wheel's own collider, never "ground"
};

// The track elements the bot tells apart, each by the behaviour on its colliders.
enum class TrackElement {
    Sand,          // SandCollider: brakes, less so a big wheel
    Spring,        // SpringCollider: throws the wheel up
    TiltBlock,     // CubeCollider: a big wheel tips it into a launch ramp
    GliderPickup,  // GliderColider: flings the wheel up to a level glide
    GlideRamp,     // GlidingCollider: the same for every wheel, every time
    Glass,         // GlassCollider: a pane that shatters once
    Board,         // DontFall or BoardReset: a board that tips over or lies loose
    Bridge,        // a collider under a BridgeControl piece: the bridge's deck
};
inline constexpr std::size_t kTrackElementCount = 8;

// The nearest element of each kind on the wheel's lane.
struct ElementsAhead {
    // Metres along +z from the wheel's front (centre + radius) to the element's near end;
    // 0 when the wheel is at or inside it; infinity when none lies within reach.
    std::array<float, kTrackElementCount> ahead;
    bool blockTilted = false;  // the nearest tilting block already leans as a ramp

    ElementsAhead() { ahead.fill(std::numeric_limits<float>::infinity()); }
    float operator[](TrackElement e) const { return ahead[static_cast<std::size_t>(e)]; }
    // An element of this kind starts within `metres` of the wheel's front (or is under it).
    bool Within(TrackElement e, float metres) const { return (*this)[e] <= metres; }
};

class RoadSense {
public:
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    static constexpr const char* kObstacleTag = "scene";  // obstacles a big wheel cannot pass

    RoadSense() : known_(kKnownSlots) { hits_.reserve(256); }

    // Distance in metres along +z from the wheel to the first point within `reach` where a
    // fully grown wheel (resting on the ground under this one) would touch a "scene"
    // obstacle on the wheel's lane or the shared layer 0; kNone when the way is clear.
    // 0 means the wheel is next to one now.
    float ObstacleAhead(const WheelView& wheel, float reach);

    // Nothing solid of the lane or layer 0 (other than the wheel itself) within `clearance`
    // metres of the wheel's surface: no ground to push on.
    bool Airborne(const WheelView& wheel, float clearance = 0.3f);

    // The track elements of the wheel's lane (or layer 0) from just behind the wheel's back
    // to `reach` metres past its front, from below the road to above a grown wheel's top,
    // nearest of each kind.
    void LookForElements(const WheelView& wheel, float reach, ElementsAhead& out);

    // An active pickup from `pickups` lies between `behind` metres behind and `ahead` metres
    // ahead of the wheel along z.
    static bool PickupNear(const WheelView& wheel, const std::vector<engine::Ref<engine::GameObject>>& pickups,
                           float behind, float ahead);

    // The element a collider belongs to, if any. Remembered per collider for as long as it
    // lives and its object keeps its components and parent.
    std::optional<TrackElement> ElementOf(const engine::Collider& collider);
    // The wheel whose elements are being looked for (during LookForElements), else null.
    const engine::Collider* lookingFrom() const { return self_; }

private:
    // A collider seen before and what it was. A fixed table (open addressing), so that
    // remembering allocates nothing; it starts again empty when it fills up.
    struct Known {
        const engine::Collider* key = nullptr;
        engine::Ref<engine::Collider> alive;
        const engine::Transform* parent = nullptr;
        std::size_t components = 0;
        std::optional<TrackElement> element;
    };
    static constexpr std::size_t kKnownSlots = 4096;  // a power of two

    bool ObstacleAt(const glm::vec3& centre, float radius, unsigned mask);

    std::vector<engine::Collider*> hits_;  // query buffer, kept between looks
    std::vector<Known> known_;
    std::size_t knownCount_ = 0;
    const engine::Collider* self_ = nullptr;  // the wheel of the element look under way
};

}  // namespace bot
