/*
 * Turns the race's current wheel into a Situation for the bot. Look copies the wheel into a view,
 * asks sense_ about the road, then combines the answers with what earlier looks left behind: the
 * last time on the ground, whether the flight began at a glider, the last height and how long it
 * has held. Reset clears that memory and must be given the same clock as Look.
 */
#include "app/bot/SmartEyes.h"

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
    // Without a body the speed stays 0, which shrinks the look-ahead to its margin.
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
    // Counting from now keeps the first look after a reset from taking the time before it as time
    // in the air.
    groundLast_ = now;
    gliderFlight_ = false;
    hadHeight_ = false;
    heldSince_ = -1.0;
}

bool SmartEyes::Look(double now) {
    const game::GameControl* gc = game::GameControl::inst();
    const game::WheelPlayer* wheel = gc ? gc->_wheel : nullptr;
    // With no race or wheel, the previous situation and memory stay as they were.
    if (!wheel) return false;
    view_ = ViewOf(*wheel);
    Situation s;
    s.pastEndLine = wheel->onendLine;
    // Rolling backwards counts as standing still. At 10 m/s, a time of 2 s and a margin of 5 m
    // would give 25 m, unless maxLookAhead is less.
    const float reach = std::clamp(static_cast<float>(std::max(view_.speedZ, 0.0f) * settings_.lookAheadTime) +
                                       settings_.lookAheadMargin,
                                   settings_.lookAheadMargin, settings_.maxLookAhead);
    obstacle_ = sense_.ObstacleAhead(view_, reach);
    s.obstacleAhead = obstacle_ != RoadSense::kNone;
    s.pickupNear = RoadSense::PickupNear(view_, gc->_lstAerateEff, 1.0f, 8.0f);
    sense_.LookForElements(view_, reach, elements_);
    const ElementsAhead& e = elements_;

    const bool grounded = !sense_.Airborne(view_);
    if (grounded) groundLast_ = now;
    s.flying = now - groundLast_ > settings_.airTime;
    // A glider's launch starts in its trigger; the flight lasts until the wheel lands again.
    const bool inGlider = e.Within(TrackElement::GliderPickup, 0.0f) || e.Within(TrackElement::GlideRamp, 0.0f);
    // Tested before grounded, so a wheel still touching the road inside the trigger already starts
    // its flight.
    if (inGlider) {
        gliderFlight_ = true;
    } else if (grounded) {
        gliderFlight_ = false;
    }
    // A glide: in a glider's flight, the height holds from look to look.
    const float height = view_.position.y;
    // The slack is per look, not over the whole glide, so a slow enough sink still counts as held.
    const bool held = hadHeight_ && std::abs(height - lastHeight_) <= settings_.glideHoldSlack;
    if (gliderFlight_ && s.flying && held) {
        if (heldSince_ < 0.0) heldSince_ = now;
    } else {
        heldSince_ = -1.0;
    }
    // The tiny addition absorbs rounding: 0.3 - 0.1 comes out just under 0.2 in doubles.
    s.gliding = heldSince_ >= 0.0 && now - heldSince_ + 1e-9 >= settings_.glideHoldTime;
    lastHeight_ = height;
    hadHeight_ = true;

    const float lead = static_cast<float>(std::max(view_.speedZ, 0.0f) * settings_.springLead);
    s.springClose = e.Within(TrackElement::Spring, lead);
    s.tiltBlockAhead = e.Within(TrackElement::TiltBlock, reach);
    s.sandAhead = e.Within(TrackElement::Sand, reach);
    s.glassAhead = e.Within(TrackElement::Glass, reach);
    s.boardAhead = e.Within(TrackElement::Board, reach);
    s.bridgeAhead = e.Within(TrackElement::Bridge, reach);
    situation_ = s;
    return true;
}

}  // namespace bot
