// A model's own listener table: one registration per listener and event, events of
// different enumerations kept apart, snapshot dispatch as on the bus.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/ModelBase.h"

namespace game {
namespace {

// Checks the listener table that a model inherits from GameModelBase, using two enumerations with
// equal numbers and Counter objects that write their names into one log. Events are keyed by
// enumeration type as well as value. Unlike on the message bus, adding a listener again does not
// register it twice but moves it to the end. Sending walks a snapshot, so a listener may remove
// itself while it is being called.
enum class FirstEvent { A, B };
enum class SecondEvent { A, B };  // same numbers as FirstEvent

struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void On(const Payload&) { log->push_back(name); }
    Listener L() { return Listener::Of(this, &Counter::On); }
};

class TestModel : public GameModelBase {};

class ModelBaseTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    // Both counters point at the fixture's log, which is declared before them and so outlives
    // them.
    Counter x{&log, "x"}, y{&log, "y"};
    TestModel model;
};

TEST_F(ModelBaseTest, AddingTwiceRegistersOnceAndOneRemoveLeavesNone) {
    model.AddListener(FirstEvent::A, x.L());
    model.AddListener(FirstEvent::A, Listener::Of(&x, &Counter::On));
    model.SendEvent(FirstEvent::A);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    // One removal is enough after two additions, because the second addition replaced the first.
    model.RemoveListener(FirstEvent::A, x.L());
    log.clear();
    model.SendEvent(FirstEvent::A);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(model.ListenerCount(FirstEvent::A), 0u);
}

TEST_F(ModelBaseTest, AddingAgainMovesTheListenerToTheEnd) {
    model.AddListener(FirstEvent::A, x.L());
    model.AddListener(FirstEvent::A, y.L());
    // The order goes from x, y to y, x: the old entry of x is dropped and a new one appended.
    model.AddListener(FirstEvent::A, x.L());
    model.SendEvent(FirstEvent::A);
    EXPECT_EQ(log, (std::vector<std::string>{"y", "x"}));
}

TEST_F(ModelBaseTest, EqualValuesOfDifferentEnumerationsAreDifferentEvents) {
    model.AddListener(FirstEvent::B, x.L());
    model.AddListener(SecondEvent::B, y.L());
    model.SendEvent(SecondEvent::B);
    EXPECT_EQ(log, (std::vector<std::string>{"y"}));
    // Only y is registered under this enumeration, so nothing is removed and x still answers to
    // FirstEvent::B below.
    model.RemoveListener(SecondEvent::B, x.L());  // registered under the other enumeration
    log.clear();
    model.SendEvent(FirstEvent::B);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
}

TEST_F(ModelBaseTest, ClearAndDisposeEmptyTheTable) {
    model.AddListener(FirstEvent::A, x.L());
    model.AddListener(SecondEvent::A, y.L());
    // Empties the lists of both enumerations at once, not just one event.
    model.ClearAllEventListener();
    model.SendEvent(FirstEvent::A);
    model.SendEvent(SecondEvent::A);
    EXPECT_TRUE(log.empty());
    model.AddListener(FirstEvent::A, x.L());
    model.Dispose();
    // A disposed model can still be sent events; it simply has no listeners left to call.
    model.SendEvent(FirstEvent::A);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(model.isGuideLevel);
}

struct SelfRemover {
    TestModel* model;
    int calls = 0;
    void On(const Payload&) {
        ++calls;
        model->RemoveListener(FirstEvent::A, Listener::Of(this, &SelfRemover::On));
    }
};

TEST_F(ModelBaseTest, ListenerRemovingItselfIsCalledOnceInThatSend) {
    SelfRemover r{&model};
    model.AddListener(FirstEvent::A, Listener::Of(&r, &SelfRemover::On));
    model.AddListener(FirstEvent::A, x.L());
    // The first send calls r, which removes itself, and then x; the second calls x alone. Two
    // entries of x show that the removal did not make the first send skip it.
    model.SendEvent(FirstEvent::A);
    model.SendEvent(FirstEvent::A);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "x"}));
}

}  // namespace
}  // namespace game
