// The event bus: snapshot dispatch, listener identity, failures reaching the sender,
// and the trace entry of every send.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "game/framework/Message.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

// Everything the listeners below did, in order.
std::vector<std::string> calls;

// Exercises the static message bus with small listener objects that append their names to the
// shared calls list, so one comparison shows both who was called and in what order. Send walks a
// snapshot of the listeners for its type, while adding and removing act on the live table;
// Mutator, NestedSender and Thrower each disturb a send from inside to show the difference.
// MessageTest clears the list and resets the framework for each test, and MessageTraceTest also
// records the trace entry of each send.
struct Recorder {
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<Payload> payloads;

    void On(const Payload& p) {
        calls.push_back(name);
        // Keeps a copy, so the payload can be examined after Send has returned.
        payloads.push_back(p);
    }
    void OnOther(const Payload&) { calls.push_back(name + ".other"); }
    void OnNoArgs() { calls.push_back(name + ".noargs"); }
    // Builds a new Listener on each call. They compare equal because identity is the receiver plus
    // the handler, so a.L() serves both to add and to remove.
    Listener L() { return Listener::Of(this, &Recorder::On); }
};

class MessageTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The list is a namespace-scope variable that outlives the fixture, so names from an
        // earlier test would otherwise remain in it.
        calls.clear();
    }
    static constexpr MsgType kType = MsgType::GET_AERATE;
    Recorder a{"a"}, b{"b"}, c{"c"};
};

TEST_F(MessageTest, CallsListenersInRegistrationOrderWithThePayload) {
    Message::AddListener(kType, b.L());
    Message::AddListener(kType, a.L());
    Message::AddListener(MsgType::USE_AERATE, c.L());
    Message::Send(kType, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(a.payloads.size(), 1u);
    EXPECT_EQ(a.payloads[0].Int(), 7);
    Message::Send(MsgType::END_EFF_CLOSE);  // no entry: nothing happens
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MessageTest, SameListenerAddedTwiceIsCalledTwiceAndOneRemoveLeavesOne) {
    Message::AddListener(kType, a.L());
    Message::AddListener(kType, Listener::Of(&a, &Recorder::On));  // built separately: equal
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
    calls.clear();
    // This Listener is yet another separately built value; removal goes by equality and takes out
    // one registration, not both.
    Message::RemoveListener(kType, Listener::Of(&a, &Recorder::On));
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(MessageTest, RemoveTakesTheLastOccurrenceAndDropsAnEmptyEntry) {
    Message::AddListener(kType, a.L());
    Message::AddListener(kType, b.L());
    Message::AddListener(kType, a.L());
    Message::RemoveListener(kType, a.L());
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // removing the first would give b, a

    Message::RemoveListener(kType, c.L());  // not registered: nothing
    EXPECT_EQ(Message::ListenerCount(kType), 2u);
    Message::RemoveListener(kType, a.L());
    Message::RemoveListener(kType, b.L());
    EXPECT_EQ(Message::ListenerCount(kType), 0u);
    Message::RemoveListener(kType, b.L());  // no entry: nothing
}

TEST_F(MessageTest, ListenerIdentityIsReceiverAndHandler) {
    struct Base {
        int hits = 0;
        void Hit(const Payload&) { ++hits; }
        virtual ~Base() = default;
    };
    // Other comes first and has data of its own, so the Base part of Derived normally lies at a
    // different address than the whole object. Comparing raw addresses taken from the two pointer
    // types would then see two receivers.
    struct Other {
        virtual ~Other() = default;
        int pad = 0;
    };
    struct Derived : Other, Base {};
    Derived d;
    Base* asBase = &d;
    // The same object reached through a derived or a base pointer is the same receiver.
    EXPECT_EQ(Listener::Of(&d, &Base::Hit), Listener::Of(asBase, &Base::Hit));
    EXPECT_NE(Listener::Of(&a, &Recorder::On), Listener::Of(&b, &Recorder::On));
    EXPECT_NE(Listener::Of(&a, &Recorder::On), Listener::Of(&a, &Recorder::OnOther));
    EXPECT_NE(Listener::Of(&a, &Recorder::On), Listener());

    // Added through the derived pointer and removed through the base pointer; zero hits proves
    // that the removal found the entry.
    Message::AddListener(kType, Listener::Of(&d, &Base::Hit));
    Message::RemoveListener(kType, Listener::Of(asBase, &Base::Hit));
    Message::Send(kType);
    EXPECT_EQ(d.hits, 0);
}

void FreeHandler(const Payload&) { calls.push_back("free"); }

TEST_F(MessageTest, FreeFunctionsLambdasAndHandlersWithoutPayload) {
    // Each lambda expression has its own type, so the lambda is kept in one variable and used for
    // both adding and removing. Writing the same lambda out twice would give two different
    // handlers.
    constexpr auto viaLambda = [](Recorder* self) { calls.push_back(self->name + ".lambda"); };
    Message::AddListener(kType, Listener::Of(&FreeHandler));
    Message::AddListener(kType, Listener::Of(&a, &Recorder::OnNoArgs));
    Message::AddListener(kType, Listener::Of(&b, viaLambda));
    Message::Send(kType, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "a.noargs", "b.lambda"}));

    calls.clear();
    Message::RemoveListener(kType, Listener::Of(&FreeHandler));
    Message::RemoveListener(kType, Listener::Of(&b, viaLambda));
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.noargs"}));
}

// A listener that changes the list of the type being sent.
struct Mutator {
    std::string name;
    MsgType type;
    Listener toAdd;
    Listener toRemove;
    bool removeSelf = false;
    void On(const Payload&) {
        calls.push_back(name);
        // An empty Listener tests false, so a field left as {} skips its step. The changes hit the
        // live table while Send is still walking its snapshot.
        if (toAdd) Message::AddListener(type, toAdd);
        if (toRemove) Message::RemoveListener(type, toRemove);
        if (removeSelf) Message::RemoveListener(type, Listener::Of(this, &Mutator::On));
    }
};

TEST_F(MessageTest, ListenerRemovingItselfIsCalledOnceInThatSendAndNotAfter) {
    Mutator m{"m", kType, {}, {}, true};
    Message::AddListener(kType, Listener::Of(&m, &Mutator::On));
    Message::AddListener(kType, a.L());
    // The first send calls m, which removes itself, and still goes on to a; the second finds only
    // a. Together that gives m, a, a.
    Message::Send(kType);
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"m", "a", "a"}));
}

TEST_F(MessageTest, ListenerRemovedDuringSendIsStillCalledIfNotYetReached) {
    Mutator m{"m", kType, {}, b.L(), false};
    Message::AddListener(kType, Listener::Of(&m, &Mutator::On));
    Message::AddListener(kType, b.L());
    // m removes b before b's turn, but b is already in the snapshot of this send. A listener must
    // therefore stay valid until a running send has ended, even after its removal.
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"m", "b"}));
    calls.clear();
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"m"}));
}

TEST_F(MessageTest, ListenerAddedDuringSendWaitsForTheNextSend) {
    Mutator m{"m", kType, c.L(), {}, false};
    Message::AddListener(kType, Listener::Of(&m, &Mutator::On));
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"m"}));
    // Stops m from adding c a second time during the next send, so the table keeps one entry for
    // each.
    m.toAdd = {};
    calls.clear();
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"m", "c"}));
}

// An inner send from a listener, which then rewrites the outer type's list: the outer
// send keeps walking its own snapshot.
struct NestedSender {
    void On(const Payload&) {
        calls.push_back("outer");
        // Runs to its end before the outer send moves on to its next listener.
        Message::Send(MsgType::USE_AERATE);
    }
};

TEST_F(MessageTest, NestedSendKeepsTheOuterSnapshot) {
    NestedSender sender;
    Mutator inner{"inner", MsgType::GET_AERATE, c.L(), b.L(), false};
    Message::AddListener(MsgType::GET_AERATE, Listener::Of(&sender, &NestedSender::On));
    Message::AddListener(MsgType::GET_AERATE, b.L());
    Message::AddListener(MsgType::USE_AERATE, Listener::Of(&inner, &Mutator::On));
    Message::AddListener(MsgType::USE_AERATE, a.L());
    // The outer send has captured sender and b. The inner send calls inner, which removes b from
    // the outer type and adds c to it, and then a. Back in the outer send, b is still called and c
    // is not.
    Message::Send(MsgType::GET_AERATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "a", "b"}));
}

struct Thrower {
    void On(const Payload&) {
        calls.push_back("throw");
        throw std::runtime_error("listener failed");
    }
};

TEST_F(MessageTest, FailingListenerEndsTheSendAndReachesTheSender) {
    Thrower t;
    Message::AddListener(kType, a.L());
    Message::AddListener(kType, Listener::Of(&t, &Thrower::On));
    Message::AddListener(kType, b.L());
    // Send lets the exception through to its caller and does not go on to later listeners, so b is
    // missing from the calls below.
    EXPECT_THROW(Message::Send(kType), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "throw"}));

    // The bus is usable afterwards, also for nested sends.
    Message::RemoveListener(kType, Listener::Of(&t, &Thrower::On));
    NestedSender sender;
    Message::AddListener(MsgType::USE_AERATE, c.L());
    Message::AddListener(kType, Listener::Of(&sender, &NestedSender::On));
    calls.clear();
    // The failed send left the table intact: a and b are still registered, followed by the new
    // sender, whose nested send reaches c.
    Message::Send(kType);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "outer", "c"}));
}

TEST_F(MessageTest, ObjectPayloadReadsBackOnlyAsItsOwnType) {
    std::vector<int> wheels{3, 1, 2};
    Message::AddListener(MsgType::UPDATE_RANKING, a.L());
    Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels));
    ASSERT_EQ(a.payloads.size(), 1u);
    const Payload& p = a.payloads[0];
    // The payload refers to the caller's vector instead of holding a copy, so the same address
    // comes back and the vector has to outlive its use.
    EXPECT_EQ(p.As<std::vector<int>>(), &wheels);
    EXPECT_EQ(p.As<std::vector<float>>(), nullptr);
    // Reading an object payload as a number gives the fallback passed in, and a number read as an
    // object gives null; neither throws.
    EXPECT_EQ(p.Int(-1), -1);
    EXPECT_EQ(Payload(5).As<int>(), nullptr);
}

// Trace entries seen by a trace listener while the fixture runs.
class MessageTraceTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // The callback captures this, so it must be removed before the fixture goes away; TearDown
        // does that first, before the base class cleans up.
        id_ = engine::Trace::AddListener([this](std::string_view kind, const engine::TraceFields& f) {
            // The kind arrives as a view, so it is copied into a string that can be kept after the
            // callback returns.
            seen.emplace_back(std::string(kind), f);
        });
    }
    void TearDown() override {
        engine::Trace::RemoveListener(id_);
        MessageTest::TearDown();
    }
    std::vector<std::pair<std::string, engine::TraceFields>> seen;

private:
    int id_ = 0;
};

TEST_F(MessageTraceTest, EverySendIsTracedPerStepMessagesAsMsgAll) {
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 0);  // traced even without listeners
    std::vector<int> wheels;
    Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels));
    Message::Send(MsgType::UPDATE_PROGRESS_BAR, Payload::Ref(wheels));
    // No listener is registered for these types, yet each send leaves one entry. The ranking and
    // progress bar messages go under the kind msg_all, the game start under msg.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "msg");
    EXPECT_EQ(seen[0].second.dump(), R"({"type":"RACING_WHEEL_GAME_START","payload":0})");
    EXPECT_EQ(seen[1].first, "msg_all");
    EXPECT_EQ(seen[1].second["type"], "UPDATE_RANKING");
    EXPECT_EQ(seen[2].first, "msg_all");
    EXPECT_EQ(seen[2].second["type"], "UPDATE_PROGRESS_BAR");
}

TEST_F(MessageTraceTest, PayloadRendering) {
    struct Case {
        Payload payload;
        std::string json;
    };
    // 4000000000 is above the largest signed 32-bit value, 2147483647, so it must stay unsigned on
    // its way to JSON. Widening 0.1f to double unchanged would print 0.10000000149011612, so the
    // float has to be rendered in its short form.
    const std::vector<Case> cases = {
        {Payload(), "null"},
        {Payload(true), "true"},
        {Payload(-3), "-3"},
        {Payload(4000000000u), "4000000000"},
        {Payload(1.5f), "1.5"},
        {Payload(0.1f), "0.1"},
        {Payload("GetCoin"), R"("GetCoin")"},
    };
    for (const Case& c : cases) {
        // Without this the entry of the previous case would still be counted below.
        seen.clear();
        Message::Send(MsgType::ANIMATION_PLAY_COMPLETE, c.payload);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].second["payload"].dump(), c.json);
    }
    std::vector<int> list;
    const std::string object = Payload::Ref(list).ToJson().dump();
    // Only the beginning of the type name is compared, because the spelling of the remaining
    // template arguments can differ between toolchains.
    EXPECT_NE(object.find(R"({"object":"std::vector<int)"), std::string::npos) << object;
}

TEST(MsgTypeName, NamesMatchTheIdentifiers) {
    EXPECT_EQ(MsgTypeName(MsgType::APPLICATION_PAUSE), "APPLICATION_PAUSE");
    EXPECT_EQ(MsgTypeName(MsgType::THIRD_INITILIZED), "THIRD_INITILIZED");
    EXPECT_EQ(MsgTypeName(MsgType::REACH_END_ACCELERATE), "REACH_END_ACCELERATE");
    EXPECT_EQ(MsgTypeName(MsgType::RANKING_INIT), "RANKING_INIT");
    // A number outside the named types gives a placeholder instead of a lookup beyond the names.
    EXPECT_EQ(MsgTypeName(static_cast<MsgType>(kMsgTypeCount)), "?");
}

}  // namespace
}  // namespace game::test
