#include "game/framework/ListenerTable.h"

#include <algorithm>
#include <deque>

namespace game {
namespace {

// One send under way: which table and key it walks, its snapshot and how far it is.
struct SendInProgress {
    const ListenerTable* table = nullptr;
    EventKey key;
    std::vector<Listener> snapshot;
    std::size_t next = 0;  // index of the next listener to call
};

// Snapshot buffers shared by every table, one per nesting level of sends (a listener may
// send again). A deque keeps outer buffers in place while a deeper level is added, and
// the buffers keep their capacity, so a send in steady state does not allocate.
struct SnapshotStack {
    std::deque<SendInProgress> buffers;
    std::size_t depth = 0;
};

SnapshotStack& Snapshots() {
    static SnapshotStack stack;
    return stack;
}

// Releases the nesting level also when a listener throws.
struct DepthGuard {
    SnapshotStack& stack;
    ~DepthGuard() {
        SendInProgress& send = stack.buffers[--stack.depth];
        send.table = nullptr;
        send.snapshot.clear();  // keeps the capacity
    }
};

}  // namespace

void ListenerTable::Append(EventKey key, const Listener& listener) { entries_[key].push_back(listener); }

void ListenerTable::AppendUnique(EventKey key, const Listener& listener) {
    std::vector<Listener>& list = entries_[key];
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    list.push_back(listener);
}

void ListenerTable::RemoveLast(EventKey key, const Listener& listener) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    std::vector<Listener>& list = it->second;
    auto found = std::find(list.rbegin(), list.rend(), listener);
    if (found != list.rend()) list.erase(std::next(found).base());
    if (list.empty()) entries_.erase(it);
}

void ListenerTable::RemoveLastAndSkip(EventKey key, const Listener& listener) {
    RemoveLast(key, listener);
    SnapshotStack& stack = Snapshots();
    for (std::size_t level = 0; level < stack.depth; ++level) {
        SendInProgress& send = stack.buffers[level];
        if (send.table != this || !(send.key == key)) continue;
        for (std::size_t i = send.snapshot.size(); i > send.next; --i) {
            if (send.snapshot[i - 1] == listener) {
                send.snapshot[i - 1] = Listener{};  // an empty listener does nothing
                break;
            }
        }
    }
}

void ListenerTable::Clear() {
    entries_.clear();
    lifetime_ = std::make_shared<char>();
}

void ListenerTable::Dispatch(EventKey key, const Payload& payload) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    SnapshotStack& stack = Snapshots();
    if (stack.depth == stack.buffers.size()) stack.buffers.emplace_back();
    SendInProgress& send = stack.buffers[stack.depth++];
    DepthGuard guard{stack};
    send.table = this;
    send.key = key;
    send.snapshot.assign(it->second.begin(), it->second.end());
    // By index: a listener may blank a later entry (RemoveLastAndSkip) while this runs.
    for (send.next = 0; send.next < send.snapshot.size();) {
        const Listener listener = send.snapshot[send.next++];
        listener(payload);
    }
}

std::size_t ListenerTable::Count(EventKey key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.size();
}

}  // namespace game
