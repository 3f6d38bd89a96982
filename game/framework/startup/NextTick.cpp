#include "game/framework/startup/NextTick.h"

#include <utility>
#include <vector>

#include "game/framework/Callback.h"
#include "game/framework/TimeManager.h"

namespace game::NextTick {
namespace {

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

// One timer serves the whole queue: work queued while it runs waits for the tick after.
void Drain() {
    std::vector<std::function<void()>> due = std::exchange(Queue(), {});
    for (auto& work : due) work();
}

}  // namespace

void Run(std::function<void()> work) {
    if (Queue().empty()) TimeManager::CallLater(Callback::Of(&Drain));
    Queue().push_back(std::move(work));
}

bool Pending() { return !Queue().empty(); }

void Reset() { Queue().clear(); }

}  // namespace game::NextTick
