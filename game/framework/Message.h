#pragma once
// The global event bus. Any code announces a MsgType with one optional payload to every
// listener registered for it; listeners are called synchronously, in registration order,
// from a snapshot of the list taken when the send begins. Main thread only.
//
//   Message::AddListener(MsgType::UPDATE_RANKING, Listener::Of(this, &RaceWindow::OnRanking));
//   Message::Send(MsgType::RACING_WHEEL_GAME_START, grade);
//   Message::RemoveListener(MsgType::UPDATE_RANKING, Listener::Of(this, &RaceWindow::OnRanking));
//
// An owner that keeps the returned Subscription instead has its listener removed when it goes:
//   onRanking_ = Message::Subscribe(MsgType::UPDATE_RANKING, Listener::Of(this, &RaceWindow::OnRanking));
#include <cstddef>

#include "game/framework/Listener.h"
#include "game/framework/MsgType.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class Message {
public:
    Message() = delete;

    // Appends `listener` to the list of `type`; the same listener added twice is called twice.
    static void AddListener(MsgType type, const Listener& listener);
    // Removes the last registration equal to `listener`, if any.
    static void RemoveListener(MsgType type, const Listener& listener);
    // AddListener, with a handle that removes this registration when it is destroyed or reset.
    [[nodiscard]] static Subscription Subscribe(MsgType type, const Listener& listener);
    // Calls every listener of `type` with `param`. A listener that throws ends the send
    // and the exception reaches the caller. Also writes a trace entry of kind "msg"
    // ("msg_all" for the per-step UPDATE_RANKING and UPDATE_PROGRESS_BAR).
    static void Send(MsgType type, const Payload& param = {});

    // Listeners registered for `type` (tests check that owners unsubscribe).
    static std::size_t ListenerCount(MsgType type);

private:
    friend void ResetGameState();
    static void Reset();
};

}  // namespace game
