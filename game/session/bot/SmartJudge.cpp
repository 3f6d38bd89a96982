/*
 * Turns one Situation into big or small through early returns, so the order of the tests is their
 * priority.
 */
#include "game/session/bot/SmartJudge.h"

namespace bot {

bool SmartWantsBig(const Situation& s, const SmartChoices& choices) {
    if (s.pastEndLine) return false;
    if (s.obstacleAhead) return false;
    if (s.gliding) return s.glideFromRamp ? choices.bigInRampGlide : choices.bigInPickupGlide;
    if (s.pickupNear) return true;
    if (s.flying) return false;
    // With smallBeforeLaunch off, the later tests decide, so a board ahead can still give small.
    if (s.launchClose && choices.smallBeforeLaunch) return false;
    if (s.tiltBlockAhead) return choices.bigAtTiltBlock;
    if (s.sandAhead) return true;
    if (s.glassAhead) return choices.bigAtGlass;
    if (s.boardAhead) return choices.bigOnBoards;
    if (s.bridgeAhead) return choices.bigOnBridges;
    return true;
}

}  // namespace bot
