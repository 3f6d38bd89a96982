#pragma once
// SmartEyes: what a smart bot sees of the running race, as a Situation for SmartJudge. Each
// look reads the player's wheel (position, speed, size) and asks RoadSense about the lane
// ahead: "scene" obstacles, ground under the wheel, charge pickups and the track elements.
// It remembers across looks what a person would: since when the wheel has had no ground,
// whether a glider launched it, since when its height has held. Allocates nothing per look.
#include <vector>

#include "game/session/bot/RoadSense.h"
#include "game/session/bot/SmartJudge.h"

namespace bot {

class SmartEyes {
public:
    struct Settings {
        double lookAheadTime = 0.6;    // seconds of road ahead watched for obstacles and elements
        float lookAheadMargin = 3.0f;  // metres watched on top of that
        float maxLookAhead = 45.0f;    // metres, however fast the wheel goes
        double airTime = 0.12;         // seconds without ground before the wheel counts as flying
        double springLead = 0.25;      // seconds before a spring at which it counts as close
        double gliderLead = 0.8;       // seconds before a glider pickup or glide ramp at which it counts
                                       // as close (time to shrink and settle: the glide needs the full rise)
        double launchHold = 0.3;       // seconds a launch counts as close after it was last seen close
        double glideHoldTime = 0.1;    // seconds of a held height in a glider's flight that make a glide
        float glideHoldSlack = 0.05f;  // metres the height may move between looks and still hold
        float glideDrop = 0.5f;        // metres below the glide's height at which the glide is over
    };

    SmartEyes() : SmartEyes(Settings{}) {}
    explicit SmartEyes(Settings settings) : settings_(settings) {}

    // A race starts at `now`: nothing seen yet, the wheel on the ground.
    void Reset(double now);
    // Looks at the race at `now` (seconds, not earlier than the last look). False when there
    // is no player's wheel; else situation() and the rest describe this moment.
    bool Look(double now);
    // The same for a wheel given as seen: past the end line or not, the charge pickups of
    // the race (Look passes the player's wheel and the race's pickups).
    void See(double now, const WheelView& wheel, bool pastEndLine,
             const std::vector<engine::Ref<engine::GameObject>>& pickups);

    const Situation& situation() const { return situation_; }
    const WheelView& view() const { return view_; }
    // Metres to the nearest "scene" obstacle a grown wheel would hit, RoadSense::kNone if none.
    float obstacleDistance() const { return obstacle_; }
    const ElementsAhead& elements() const { return elements_; }
    RoadSense& sense() { return sense_; }

private:
    Settings settings_;
    RoadSense sense_;
    Situation situation_;
    WheelView view_;
    ElementsAhead elements_;
    float obstacle_ = RoadSense::kNone;
    double groundLast_ = 0.0;   // last time the wheel had ground under it
    bool gliderFlight_ = false; // a glider pickup or ramp launched the wheel, not landed since ...
    bool rampFlight_ = false;   // ... a glide ramp
    bool hadHeight_ = false;    // lastHeight_ holds the previous look's height
    float lastHeight_ = 0.0f;   // the wheel's height at the previous look, metres
    double heldSince_ = -1.0;   // since when the height has held in a glider's flight; < 0: it moves
    bool gliding_ = false;      // a glide is on ...
    float glideHeight_ = 0.0f;  // ... at this height, metres
    double launchSeen_ = -1e9;  // last time a spring or glider was close ahead
};

}  // namespace bot
