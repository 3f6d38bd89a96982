// Cost of one bus send to ten listeners (the per-step ranking message has about that many).
#include <benchmark/benchmark.h>

#include "game/framework/Message.h"
#include "game/session/Session.h"

namespace {

struct Sink {
    long long sum = 0;
    // Adding up the payload makes each delivery do a little work that depends on the message.
    void On(const game::Payload& p) { sum += p.Int(); }
};

void BM_MessageSendTenListeners(benchmark::State& state) {
    session::ResetProcessState();
    // The listeners point at these locals, so nothing may be sent to them after the function
    // returns; the reset comes last.
    Sink sinks[10];
    for (Sink& s : sinks) game::Message::AddListener(game::MsgType::REACH_END_ACCELERATE, game::Listener::Of(&s, &Sink::On));
    int lane = 0;
    for (auto _ : state) {
        game::Message::Send(game::MsgType::REACH_END_ACCELERATE, lane);
        // Cycles through 0, 1, 2, 3 and back to 0, so the payload changes from send to send.
        lane = (lane + 1) & 3;
    }
    benchmark::DoNotOptimize(sinks[9].sum);
    // An item is one send, which covers all ten deliveries.
    state.SetItemsProcessed(state.iterations());
    session::ResetProcessState();
}
BENCHMARK(BM_MessageSendTenListeners);

// The per-step ranking message with an object payload.
void BM_MessageSendObjectPayload(benchmark::State& state) {
    session::ResetProcessState();
    struct RankSink {
        std::size_t n = 0;
        void On(const game::Payload& p) {
            // The list has four entries, so a send adds 4 to each sink's n.
            if (const auto* list = p.As<std::vector<int>>()) n += list->size();
        }
    } sinks[10];
    for (auto& s : sinks) game::Message::AddListener(game::MsgType::UPDATE_RANKING, game::Listener::Of(&s, &RankSink::On));
    std::vector<int> wheels{0, 1, 2, 3};
    // The vector is built once outside the loop; wrapping it in a payload is part of the timed
    // cost.
    for (auto _ : state) game::Message::Send(game::MsgType::UPDATE_RANKING, game::Payload::Ref(wheels));
    benchmark::DoNotOptimize(sinks[9].n);
    state.SetItemsProcessed(state.iterations());
    session::ResetProcessState();
}
BENCHMARK(BM_MessageSendObjectPayload);

}  // namespace
