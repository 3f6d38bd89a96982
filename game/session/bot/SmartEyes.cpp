#include "game/session/bot/SmartEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace bot {
namespace {

WheelView ViewOf(const game::WheelPlayer& wheel) {
    WheelView view;
    view.position = wheel.transform().position();
    if (const engine::Rigidbody* body = wheel._rigidBody.get()) view.speedZ = body->velocity().z;
    const engine::SphereCollider* collider = wheel._collider.get();
    view.radius = collider ? collider->radius : wheel.colliderMin;
    view.bigRadius = wheel.colliderMax;
    view.smallRadius = wheel.colliderMin;
    view.lane = wheel.runWayNumber;
    view.self = collider;
    return view;
}

}  // namespace

void SmartEyes::Reset(double now) {
    situation_ = Situation{};
    elements_ = ElementsAhead{};
    obstacle_ = RoadSense::kNone;
    groundLast_ = now;
    gliderFlight_ = false;
    hadHeight_ = false;
    heldSince_ = -1.0;
    gliding_ = false;
    launchSeen_ = -1e9;
}

bool SmartEyes::Look(double now) {
    const game::GameControl* gc = game::GameControl::inst();
    const game::WheelPlayer* wheel = gc ? gc->_wheel : nullptr;
    if (!wheel) return false;
    See(now, ViewOf(*wheel), wheel->onendLine, gc->_lstAerateEff);
    return true;
}

void SmartEyes::See(double now, const WheelView& wheel, bool pastEndLine,
                    const std::vector<engine::Ref<engine::GameObject>>& pickups) {
    view_ = wheel;
    Situation s;
    s.pastEndLine = pastEndLine;
    const float reach = std::clamp(static_cast<float>(std::max(view_.speedZ, 0.0f) * settings_.lookAheadTime) +
                                       settings_.lookAheadMargin,
                                   settings_.lookAheadMargin, settings_.maxLookAhead);
    obstacle_ = sense_.ObstacleAhead(view_, reach);
    s.obstacleAhead = obstacle_ != RoadSense::kNone;
    s.pickupNear = RoadSense::PickupNear(view_, pickups, 1.0f, 8.0f);
    // Elements as far as the obstacles, and at least as far as a launch is prepared for.
    const float speed = std::max(view_.speedZ, 0.0f);
    const float springLead = static_cast<float>(speed * settings_.springLead);
    const float gliderLead = static_cast<float>(speed * settings_.gliderLead);
    sense_.LookForElements(view_, std::max({reach, springLead, gliderLead}), elements_);
    const ElementsAhead& e = elements_;

    const bool grounded = !sense_.Airborne(view_);
    if (grounded) groundLast_ = now;
    s.flying = now - groundLast_ > settings_.airTime;
    // A glider's launch starts in its trigger; the flight lasts until the wheel lands again.
    const bool inPickup = e.Within(TrackElement::GliderPickup, 0.0f);
    const bool inRamp = e.Within(TrackElement::GlideRamp, 0.0f);
    if (inPickup || inRamp) {
        gliderFlight_ = true;
        rampFlight_ = inRamp;
    } else if (grounded) {
        gliderFlight_ = false;
    }
    // A glide: in a glider's flight, the height holds from look to look for a moment; it is
    // over once the wheel drops well below that height or lands.
    const float height = view_.position.y;
    const bool held = hadHeight_ && std::abs(height - lastHeight_) <= settings_.glideHoldSlack;
    if (gliderFlight_ && s.flying && held) {
        if (heldSince_ < 0.0) heldSince_ = now;
    } else {
        heldSince_ = -1.0;
    }
    if (!gliderFlight_ || !s.flying || (gliding_ && height < glideHeight_ - settings_.glideDrop)) {
        gliding_ = false;
    } else if (!gliding_ && heldSince_ >= 0.0 && now - heldSince_ + 1e-9 >= settings_.glideHoldTime) {
        gliding_ = true;
        glideHeight_ = height;
    }
    s.gliding = gliding_;
    s.glideFromRamp = gliding_ && rampFlight_;
    lastHeight_ = height;
    hadHeight_ = true;

    // A launch coming up, and for a moment after it threw the wheel (until it counts as flying).
    if (e.Within(TrackElement::Spring, springLead) || e.Within(TrackElement::GliderPickup, gliderLead) ||
        e.Within(TrackElement::GlideRamp, gliderLead)) {
        launchSeen_ = now;
    }
    s.launchClose = now - launchSeen_ <= settings_.launchHold + 1e-9;
    s.tiltBlockAhead = e.Within(TrackElement::TiltBlock, reach);
    s.sandAhead = e.Within(TrackElement::Sand, reach);
    s.glassAhead = e.Within(TrackElement::Glass, reach);
    s.boardAhead = e.Within(TrackElement::Board, reach);
    s.bridgeAhead = e.Within(TrackElement::Bridge, reach);
    situation_ = s;
}

}  // namespace bot
