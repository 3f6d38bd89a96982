// The smart bots' choice of big or small for each situation on the road, and which rule
// wins where two meet (a bar over sand, a pickup while flying, a spring before a block).
#include <gtest/gtest.h>

#include "game/session/bot/SmartJudge.h"

namespace bot {
namespace {

// Starts from a default Situation and lets the row set what it needs, so a row's answer depends on
// the flags it names and on the defaults. A null setter leaves the open road.
Situation With(void (*set)(Situation&)) {
    Situation s;
    if (set) set(s);
    return s;
}

// The rows that set two flags fix the order of the rules. The end line beats a pickup, and a
// pickup beats flying. An obstacle beats sand, a tilting block and a glide; flying and a close
// launch each beat sand and a tilting block. Moving a rule in SmartWantsBig can leave the
// single-flag rows passing and still break these.
TEST(SmartJudgeTest, EachSituationGetsItsSize) {
    const struct {
        const char* what;
        // A glide sets flying as well. Flying alone means small, so a pickup's glide has to be
        // judged before flying to come out big.
        void (*set)(Situation&);
        bool big;
    } cases[] = {
        {"open road", nullptr, true},
        {"past the end line", [](Situation& s) { s.pastEndLine = true; }, false},
        {"obstacle ahead", [](Situation& s) { s.obstacleAhead = true; }, false},
        {"charge pickup", [](Situation& s) { s.pickupNear = true; }, true},
        {"flying", [](Situation& s) { s.flying = true; }, false},
        {"glider pickup's glide", [](Situation& s) { s.gliding = s.flying = true; }, true},
        {"glide ramp's glide", [](Situation& s) { s.gliding = s.glideFromRamp = s.flying = true; }, false},
        {"spring or glider close", [](Situation& s) { s.launchClose = true; }, false},
        {"tilting block", [](Situation& s) { s.tiltBlockAhead = true; }, true},
        {"sand", [](Situation& s) { s.sandAhead = true; }, true},
        {"glass", [](Situation& s) { s.glassAhead = true; }, true},
        {"boards", [](Situation& s) { s.boardAhead = true; }, true},
        {"bridge", [](Situation& s) { s.bridgeAhead = true; }, true},
        // Where two meet.
        {"bar over sand", [](Situation& s) { s.obstacleAhead = s.sandAhead = true; }, false},
        {"bar before a tilting block", [](Situation& s) { s.obstacleAhead = s.tiltBlockAhead = true; }, false},
        {"bar in a glide", [](Situation& s) { s.obstacleAhead = s.gliding = s.flying = true; }, false},
        {"pickup while flying", [](Situation& s) { s.pickupNear = s.flying = true; }, true},
        {"flying over sand", [](Situation& s) { s.flying = s.sandAhead = true; }, false},
        {"flying at a tilting block", [](Situation& s) { s.flying = s.tiltBlockAhead = true; }, false},
        {"spring in sand", [](Situation& s) { s.launchClose = s.sandAhead = true; }, false},
        {"spring before a tilting block", [](Situation& s) { s.launchClose = s.tiltBlockAhead = true; }, false},
        {"past the end line beside a pickup", [](Situation& s) { s.pastEndLine = s.pickupNear = true; }, false},
    };
    // No choices are passed, so these answers also pin the default SmartChoices.
    for (const auto& c : cases) EXPECT_EQ(SmartWantsBig(With(c.set)), c.big) << c.what;
}

// Turning a choice off does more than drop a reason to be big: boards alone then give small,
// though the open road gives big. Sand still wins over that, as the last row shows, so the turned
// board rule must come after the sand rule.
TEST(SmartJudgeTest, TheMeasuredChoicesCanBeTurned) {
    const struct {
        const char* what;
        void (*set)(Situation&);
        // Each row turns one switch and leaves the others at their defaults. In the rows with a
        // single situation the expected size is the opposite of the one in the table above.
        void (*choose)(SmartChoices&);
        bool big;
    } cases[] = {
        {"small in a pickup's glide", [](Situation& s) { s.gliding = s.flying = true; },
         [](SmartChoices& c) { c.bigInPickupGlide = false; }, false},
        {"big in a ramp's glide", [](Situation& s) { s.gliding = s.glideFromRamp = s.flying = true; },
         [](SmartChoices& c) { c.bigInRampGlide = true; }, true},
        {"big at a spring", [](Situation& s) { s.launchClose = true; }, [](SmartChoices& c) { c.smallBeforeLaunch = false; },
         true},
        {"small at glass", [](Situation& s) { s.glassAhead = true; }, [](SmartChoices& c) { c.bigAtGlass = false; },
         false},
        {"small on boards", [](Situation& s) { s.boardAhead = true; }, [](SmartChoices& c) { c.bigOnBoards = false; },
         false},
        {"small on a bridge", [](Situation& s) { s.bridgeAhead = true; },
         [](SmartChoices& c) { c.bigOnBridges = false; }, false},
        {"small on boards but sand rules", [](Situation& s) { s.boardAhead = s.sandAhead = true; },
         [](SmartChoices& c) { c.bigOnBoards = false; }, true},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so a switch turned in one row cannot change the answer in the
        // next.
        SmartChoices choices;
        c.choose(choices);
        EXPECT_EQ(SmartWantsBig(With(c.set), choices), c.big) << c.what;
    }
}

}  // namespace
}  // namespace bot
