/*
 * Ties one listener registration to a handle's life. Destructor, move assignment and Reset all
 * remove through Release, differing only in whether sends under way skip the listener.
 */
#include "game/framework/Subscription.h"

#include <utility>

#include "game/framework/ListenerTable.h"

namespace game {

Subscription::Subscription(ListenerTable& table, EventKey key, const Listener& listener)
    : table_(&table), tableLifetime_(table.Lifetime()), key_(key), listener_(listener) {}

Subscription::~Subscription() { Release(true); }

// Nulling the source's table pointer leaves one owner, so destroying the source removes nothing.
Subscription::Subscription(Subscription&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)),
      tableLifetime_(std::move(other.tableLifetime_)),
      key_(other.key_),
      listener_(other.listener_) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Release(false);
        table_ = std::exchange(other.table_, nullptr);
        tableLifetime_ = std::move(other.tableLifetime_);
        key_ = other.key_;
        listener_ = other.listener_;
    }
    return *this;
}

void Subscription::Reset() { Release(false); }

void Subscription::Release(bool skipInSendsUnderWay) {
    // Emptied before the table is called, so a repeated release finds null and stops.
    ListenerTable* table = std::exchange(table_, nullptr);
    // The raw pointer may dangle; the lifetime token must be checked before it is used.
    if (table == nullptr || tableLifetime_.expired()) return;
    tableLifetime_.reset();
    if (skipInSendsUnderWay) table->RemoveLastAndSkip(key_, listener_);
    else table->RemoveLast(key_, listener_);
}

}  // namespace game
