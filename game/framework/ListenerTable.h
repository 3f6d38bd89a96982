#pragma once
// A map from event identifier to the ordered list of its listeners: the table behind the
// bus and behind every model. Dispatch walks a snapshot taken when the send begins, so
// listeners may subscribe or unsubscribe during a send; such changes count from the next
// send on. Identifiers with no listener left have no entry.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/framework/EventKey.h"
#include "game/framework/Listener.h"
#include "game/framework/Payload.h"

namespace game {

class ListenerTable {
public:
    ListenerTable() = default;
    ListenerTable(const ListenerTable&) = delete;
    ListenerTable& operator=(const ListenerTable&) = delete;

    // Appends `listener` (the same listener added twice is called twice).
    void Append(EventKey key, const Listener& listener);
    // Removes any equal listener, then appends: at most one registration per key, and
    // registering again moves it to the end.
    void AppendUnique(EventKey key, const Listener& listener);
    // Removes the last occurrence of an equal listener; drops the entry once it is empty.
    void RemoveLast(EventKey key, const Listener& listener);
    // RemoveLast, and the listener is also taken out of the sends of `key` on this table
    // that are under way (the last equal one they have not reached yet): for a receiver
    // that is being destroyed, which must not be called even by the send in progress.
    void RemoveLastAndSkip(EventKey key, const Listener& listener);
    // Calls every listener of `key` in order with `payload`. A listener's exception ends
    // the dispatch and reaches the caller (failures are not isolated).
    void Dispatch(EventKey key, const Payload& payload) const;
    void Clear();

    std::size_t Count(EventKey key) const;
    bool HasEntry(EventKey key) const { return entries_.count(key) != 0; }
    bool Empty() const { return entries_.empty(); }

    // Expires when the table is destroyed or cleared: a registration made before then is
    // no longer in it, so a handle holding one (Subscription) has nothing left to remove.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

private:
    std::unordered_map<EventKey, std::vector<Listener>, EventKeyHash> entries_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

}  // namespace game
