// The main-thread dispatcher: what other threads hand it runs on the main thread, at the
// next drain (or, for an expected answer, the first drain at or after its time), in the
// order it arrived; frames of an engine drain it through DispatcherHost.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/DispatcherHost.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine::test {
namespace {

// What the actions saw when they ran: their label, and whether on the main thread.
struct Runs {
    std::vector<std::string> labels;
    std::vector<bool> onMain;
    std::thread::id main = std::this_thread::get_id();

    MainThreadDispatcher::Action Record(std::string label) {
        return [this, label = std::move(label)] {
            labels.push_back(label);
            onMain.push_back(std::this_thread::get_id() == main);
        };
    }
};

TEST(MainThreadDispatcherTest, WorkerCallbacksRunAtTheNextFrameInArrivalOrderAndOnlyOnTheMainThread) {
    Engine engine;
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    GameObject* host = GameObject::Create("Host");
    host->AddComponent<DispatcherHost>()->SetDispatcher(dispatcher);
    engine.Frame(0.02);  // the host has started

    Runs runs;
    std::atomic<int> ranOnWorker{0};
    // Two workers post in turn (a handshake fixes the arrival order across them).
    std::atomic<int> turn{0};
    auto worker = [&](int first, int second) {
        for (int n : {first, second}) {
            while (turn.load() != n) std::this_thread::yield();
            dispatcher->Post([&, action = runs.Record("w" + std::to_string(n))] {
                if (std::this_thread::get_id() != runs.main) ++ranOnWorker;
                action();
            });
            turn.store(n + 1);
        }
    };
    std::thread a(worker, 0, 2);
    std::thread b(worker, 1, 3);
    a.join();
    b.join();
    EXPECT_TRUE(runs.labels.empty()) << "nothing runs until the main thread drains";
    EXPECT_EQ(dispatcher->pending(), 4u);

    engine.Frame(0.02);
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"w0", "w1", "w2", "w3"}));
    EXPECT_EQ(runs.onMain, (std::vector<bool>(4, true)));
    EXPECT_EQ(ranOnWorker.load(), 0);
    EXPECT_EQ(dispatcher->pending(), 0u);
}

TEST(MainThreadDispatcherTest, AnExpectedAnswerIsReleasedAtTheFirstDrainAtOrAfterItsTimeWhenEverItsWorkerFillsIt) {
    MainThreadDispatcher dispatcher;
    Runs runs;
    const auto late = dispatcher.Expect(0.5);
    const auto early = dispatcher.Expect(0.25);
    dispatcher.Post(runs.Record("posted"));
    // The worker fills the later slot first, and the earlier one only well after the drain
    // that releases it has begun: that drain waits for it.
    std::thread worker([&] {
        dispatcher.Fulfil(late, runs.Record("late"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dispatcher.Fulfil(early, runs.Record("early"));
    });

    EXPECT_EQ(dispatcher.Drain(0.1), 1);
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"posted"}));
    EXPECT_EQ(dispatcher.Drain(0.25), 1) << "due exactly at its time";
    EXPECT_EQ(runs.labels.back(), "early");
    worker.join();
    EXPECT_EQ(dispatcher.Drain(0.49), 0);
    EXPECT_EQ(dispatcher.Drain(0.7), 1);
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"posted", "early", "late"}));
    EXPECT_EQ(runs.onMain, (std::vector<bool>(3, true)));
}

TEST(MainThreadDispatcherTest, SlotsDueTogetherRunInTheOrderTheyWereTakenNotFilled) {
    MainThreadDispatcher dispatcher;
    Runs runs;
    const auto first = dispatcher.Expect(1.0);
    const auto second = dispatcher.Expect(0.5);
    dispatcher.Fulfil(second, runs.Record("second"));
    dispatcher.Fulfil(first, runs.Record("first"));
    EXPECT_EQ(dispatcher.Drain(2.0), 2);
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"first", "second"}));
}

TEST(MainThreadDispatcherTest, WhatAnActionQueuesRunsAtTheNextDrainAndStrayFillsAreIgnored) {
    MainThreadDispatcher dispatcher;
    Runs runs;
    dispatcher.Post([&] {
        runs.labels.push_back("outer");
        dispatcher.Post(runs.Record("inner"));
        EXPECT_EQ(dispatcher.Drain(0.0), 0) << "a drain inside a drain runs nothing";
    });
    EXPECT_EQ(dispatcher.Drain(0.0), 1);
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(dispatcher.Drain(0.0), 1);
    EXPECT_EQ(runs.labels.back(), "inner");

    const auto ticket = dispatcher.Expect(0.0);
    dispatcher.Fulfil(ticket, runs.Record("once"));
    dispatcher.Fulfil(ticket, runs.Record("twice"));
    dispatcher.Fulfil(ticket + 100, runs.Record("unknown"));
    EXPECT_EQ(dispatcher.Drain(0.0), 1);
    EXPECT_EQ(runs.labels.back(), "once");

    // After a clear, a late answer to a dropped slot goes nowhere.
    const auto dropped = dispatcher.Expect(5.0);
    dispatcher.Post(runs.Record("cleared"));
    dispatcher.Clear();
    dispatcher.Fulfil(dropped, runs.Record("dropped"));
    EXPECT_EQ(dispatcher.Drain(10.0), 0);
    EXPECT_EQ(dispatcher.pending(), 0u);
}

TEST(MainThreadDispatcherTest, ADueSlotWhoseWorkerNeverAnswersIsDroppedWithAnError) {
    MainThreadDispatcher dispatcher(0.05);
    Runs runs;
    dispatcher.Expect(0.0);
    dispatcher.Post(runs.Record("after"));
    LogCapture log;
    EXPECT_EQ(dispatcher.Drain(1.0), 1) << "what did come still runs";
    EXPECT_EQ(runs.labels, (std::vector<std::string>{"after"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(dispatcher.pending(), 0u);
}

}  // namespace
}  // namespace engine::test
