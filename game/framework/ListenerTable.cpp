#include "game/framework/ListenerTable.h"

#include <algorithm>
#include <deque>

namespace game {
namespace {

// Snapshot buffers shared by every table, one per nesting level of sends (a listener may
// send again). A deque keeps outer buffers in place while a deeper level is added, and
// the buffers keep their capacity, so a send in steady state does not allocate.
struct SnapshotStack {
    std::deque<std::vector<Listener>> buffers;
    std::size_t depth = 0;
};

SnapshotStack& Snapshots() {
    static SnapshotStack stack;
    return stack;
}

// Releases the nesting level also when a listener throws.
struct DepthGuard {
    SnapshotStack& stack;
    ~DepthGuard() { --stack.depth; }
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

void ListenerTable::Dispatch(EventKey key, const Payload& payload) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    SnapshotStack& stack = Snapshots();
    if (stack.depth == stack.buffers.size()) stack.buffers.emplace_back();
    std::vector<Listener>& snapshot = stack.buffers[stack.depth++];
    DepthGuard guard{stack};
    snapshot.assign(it->second.begin(), it->second.end());
    for (const Listener& listener : snapshot) listener(payload);
}

std::size_t ListenerTable::Count(EventKey key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.size();
}

}  // namespace game
