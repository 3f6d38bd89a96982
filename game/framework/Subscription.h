#pragma once
// Subscription: one listener registration on the bus or on a model, held by the object
// that made it. The registration goes when the handle goes (with its owner) or on
// Reset(), so an owner keeps no "am I subscribed" flag and writes no removal by hand:
//
//   onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &SandCollider::OnClickRetry));
//   onGold_ = CharModel::inst().Subscribe(CharEvent::GOLDEN_UPDATE, Listener::Of(this, &CoinLabel::OnGold));
//
// Removal keeps the tables' snapshot rule, with one addition for an owner that goes away:
// - Reset() is RemoveListener: a send under way still calls the listener if it had not
//   reached it yet; later sends do not.
// - Destroying the handle also takes the listener out of the sends under way: its owner
//   is being destroyed and is never called again, not even by the send in progress.
// Move-only; a moved-from handle holds nothing. Once its table has been cleared (the
// bus's reset, a model's ClearAllEventListener) or destroyed, the handle holds nothing.
// On a model, where a listener is registered at most once per event, two handles of one
// listener share that one registration: the first one released removes it.
#include <memory>

#include "game/framework/EventKey.h"
#include "game/framework/Listener.h"

namespace game {

class ListenerTable;

class Subscription {
public:
    Subscription() = default;
    // For the tables' subscribe functions (Message::Subscribe, ModelBase::Subscribe):
    // holds the registration of `listener` under `key` that the caller has just made.
    Subscription(ListenerTable& table, EventKey key, const Listener& listener);
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    // Resets the registration held until now (as Reset()), then takes over `other`'s.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the registration now (later calls do nothing).
    void Reset();
    // Holds a registration that is still in its table.
    bool active() const { return table_ != nullptr && !tableLifetime_.expired(); }
    explicit operator bool() const { return active(); }

private:
    void Release(bool skipInSendsUnderWay);

    ListenerTable* table_ = nullptr;
    std::weak_ptr<const void> tableLifetime_;
    EventKey key_;
    Listener listener_;
};

}  // namespace game
