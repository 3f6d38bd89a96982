#pragma once
// SmartJudge: how the smart bots choose between a big and a small wheel. A Situation is
// what they see of the road and the wheel at one moment (SmartEyes fills it in a race);
// SmartWantsBig turns it into the choice. Pure, shared by the harness's smart bot and the
// person-like recorder bot, which differ only in how their hands follow the choice.

namespace bot {

// What the eyes see at one moment.
struct Situation {
    bool pastEndLine = false;     // over the end line: the rank is settled, the slot counts
    bool obstacleAhead = false;   // a "scene" obstacle a grown wheel would hit is coming up (or over it)
    bool gliding = false;         // a glider holds the wheel at a level height ...
    bool glideFromRamp = false;   // ... one from a glide ramp (else from a glider pickup)
    bool pickupNear = false;      // a charge pickup beside the lane, reached only by a big wheel
    bool flying = false;          // no ground under the wheel for longer than a moment
    bool launchClose = false;     // a spring, glider pickup or glide ramp just ahead: it throws the wheel up
    bool tiltBlockAhead = false;  // a tilting block coming up: only a big wheel tips it into a ramp
    bool sandAhead = false;       // sand coming up or under the wheel
    bool glassAhead = false;      // a glass pane coming up
    bool boardAhead = false;      // a tipping or loose board coming up
    bool bridgeAhead = false;     // a bridge deck coming up or under the wheel
};

// The choices the bot makes where measuring decided between big and small.
struct SmartChoices {
    bool bigInPickupGlide = true;  // a glider pickup's glide (height locked): the bigger push carries farther
    bool bigInRampGlide = false;   // a glide ramp's glide (height set each frame, the pull still acts)
    bool smallBeforeLaunch = true; // shrink before a throw up: a small wheel rises higher and flies farther
    bool bigAtTiltBlock = true;    // only a big wheel tips the block into a launch ramp
    bool bigAtGlass = true;
    bool bigOnBoards = true;
    bool bigOnBridges = true;
};

// True: the wheel should be big now. The rules, first match wins:
//   past the end line -> small (flies farther into the slots, bounces less off their walls);
//   obstacle ahead -> small (passes under it);
//   gliding -> choices.bigInPickupGlide or .bigInRampGlide;
//   pickup near -> big (reaches it);
//   flying -> small (the pull down is much weaker on a small wheel);
//   launch close -> small when choices.smallBeforeLaunch;
//   tilting block ahead -> choices.bigAtTiltBlock (a big wheel tips it into a ramp);
//   sand -> big (brakes less);
//   glass, boards, bridges -> their choices;
//   open road -> big (pushes harder).
bool SmartWantsBig(const Situation& s, const SmartChoices& choices = {});

}  // namespace bot
