// Subscription handles on the bus and on a model: the registration goes with the handle,
// a send under way keeps the snapshot rule for Reset() but never calls an owner that has
// been destroyed, moved handles hand the registration over, and a handle whose table was
// cleared or destroyed leaves newer registrations alone.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/Message.h"
#include "game/framework/ModelBase.h"
#include "game/framework/Subscription.h"
#include "tests/game/framework/FrameworkTest.h"

namespace game::test {
namespace {

constexpr MsgType kType = MsgType::GET_AERATE;

enum class TestEvent { CHANGED };
class TestModel : public ModelBase {};

// A listener that owns its subscription, as a track piece or a window does. When called
// it records its name and runs `action` (which may destroy or reset other owners).
struct Owner {
    Owner(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void On(const Payload&) {
        log.push_back(name);
        if (action) action();
    }
    Listener L() { return Listener::Of(this, &Owner::On); }

    std::vector<std::string>& log;
    std::string name;
    std::function<void()> action;
    Subscription sub;
};

class SubscriptionTest : public FrameworkTest {
protected:
    std::unique_ptr<Owner> Make(const std::string& name) {
        auto owner = std::make_unique<Owner>(log, name);
        owner->sub = Message::Subscribe(kType, owner->L());
        return owner;
    }
    std::vector<std::string> Send() {
        log.clear();
        Message::Send(kType);
        return log;
    }
    std::vector<std::string> log;
};

TEST_F(SubscriptionTest, TheRegistrationGoesWithItsOwner) {
    auto a = Make("a");
    auto b = Make("b");
    EXPECT_TRUE(a->sub.active());
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "b"}));
    a.reset();
    EXPECT_EQ(Message::ListenerCount(kType), 1u);
    EXPECT_EQ(Send(), (std::vector<std::string>{"b"}));
    b.reset();
    EXPECT_EQ(Message::ListenerCount(kType), 0u);
}

TEST_F(SubscriptionTest, AnOwnerDestroyedDuringASendIsNotCalledByIt) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    a->action = [&b] { b.reset(); };  // b not reached yet: its handle goes with it
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Message::ListenerCount(kType), 2u);
}

TEST_F(SubscriptionTest, AnOwnerDestroyedInAnInnerSendIsSkippedByTheOuterOne) {
    auto a = Make("a");
    auto b = Make("b");
    Owner inner(log, "inner");
    inner.sub = Message::Subscribe(MsgType::USE_AERATE, inner.L());
    inner.action = [&b] { b.reset(); };
    a->action = [] { Message::Send(MsgType::USE_AERATE); };
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "inner"}));
}

TEST_F(SubscriptionTest, AnOwnerDestroyedAfterItWasCalledLeavesTheRestOfTheSend) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    b->action = [&a] { a.reset(); };
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Send(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(SubscriptionTest, ResetDuringASendKeepsTheSnapshotRule) {
    auto a = Make("a");
    auto b = Make("b");
    a->action = [&b] { b->sub.Reset(); };  // b lives on: this send still calls it
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(b->sub.active());
    EXPECT_EQ(Send(), (std::vector<std::string>{"a"}));
}

TEST_F(SubscriptionTest, AMovedHandleCarriesTheRegistration) {
    auto a = Make("a");
    Subscription moved(std::move(a->sub));
    EXPECT_FALSE(a->sub.active());
    EXPECT_TRUE(moved.active());
    a->sub = Subscription();  // the moved-from handle holds nothing to remove
    EXPECT_EQ(Send(), (std::vector<std::string>{"a"}));

    Subscription assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved.active());
    EXPECT_EQ(Send(), (std::vector<std::string>{"a"}));

    // Assigning over a handle that holds a registration removes that one first.
    Owner b(log, "b");
    assigned = Message::Subscribe(kType, b.L());
    EXPECT_EQ(Send(), (std::vector<std::string>{"b"}));
    assigned = Subscription();
    EXPECT_EQ(Message::ListenerCount(kType), 0u);
}

TEST_F(SubscriptionTest, ResettingTwiceRemovesOneRegistrationOnly) {
    Owner a(log, "a");
    Subscription first = Message::Subscribe(kType, a.L());
    Subscription second = Message::Subscribe(kType, a.L());  // the bus keeps both
    EXPECT_EQ(Send(), (std::vector<std::string>{"a", "a"}));
    first.Reset();
    first.Reset();
    EXPECT_TRUE(second.active());
    EXPECT_EQ(Send(), (std::vector<std::string>{"a"}));
    second.Reset();
    EXPECT_EQ(Send(), (std::vector<std::string>{}));
}

TEST_F(SubscriptionTest, AHandleFromBeforeABusResetLeavesNewRegistrationsAlone) {
    Owner a(log, "a");
    Subscription stale = Message::Subscribe(kType, a.L());
    ResetGameState();
    EXPECT_FALSE(stale.active());
    Subscription fresh = Message::Subscribe(kType, a.L());
    stale.Reset();
    EXPECT_EQ(Send(), (std::vector<std::string>{"a"}));
}

TEST_F(SubscriptionTest, OnAModelTheHandleFollowsTheModelsTable) {
    Owner a(log, "a");
    Owner b(log, "b");
    auto model = std::make_unique<TestModel>();
    Subscription sa = model->Subscribe(TestEvent::CHANGED, a.L());
    {
        Subscription sb = model->Subscribe(TestEvent::CHANGED, b.L());
        model->SendEvent(TestEvent::CHANGED);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    }
    EXPECT_EQ(model->ListenerCount(TestEvent::CHANGED), 1u);

    // Cleared: the old handle holds nothing, a registration made since stays.
    model->ClearAllEventListener();
    EXPECT_FALSE(sa.active());
    model->AddListener(TestEvent::CHANGED, a.L());
    sa.Reset();
    EXPECT_EQ(model->ListenerCount(TestEvent::CHANGED), 1u);

    // Destroyed before the handle: releasing the handle touches nothing.
    Subscription sb = model->Subscribe(TestEvent::CHANGED, b.L());
    model.reset();
    EXPECT_FALSE(sb.active());
    sb.Reset();
}

}  // namespace
}  // namespace game::test
