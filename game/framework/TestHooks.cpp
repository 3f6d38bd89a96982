/*
 * Drops three framework models, then resets the message bus and finally the timers, so that one
 * test's listeners and callbacks do not carry over into the next.
 */
#include "game/framework/TestHooks.h"

#include "game/framework/CharModel.h"
#include "game/framework/DailyDataModel.h"
#include "game/framework/Message.h"
#include "game/framework/SettingModel.h"
#include "game/framework/TimeManager.h"

namespace game {

void ResetFrameworkForTests() {
    CharModel::ResetInstanceForTests();
    SettingModel::ResetInstanceForTests();
    DailyDataModel::ResetInstanceForTests();
    Message::Reset();
    TimeManager::Reset();
}

}  // namespace game
