// Trace listeners: which kinds they hear, what that makes worth building, and listeners
// added or removed while an entry goes out.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Trace.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Registers listeners with the static Trace registry, emits entries and compares what was heard,
// and in which order, with what the listeners asked for. Listeners made through Listen append
// "name:kind" to one shared list, so a single comparison covers both who was called and when. The
// registry outlives a test, so the fixture keeps the ids and removes the listeners when it is
// destroyed.
class TraceListenerTest : public ::testing::Test {
protected:
    ~TraceListenerTest() override {
        // An id the test has already removed is still in the list, so RemoveListener can be given
        // the same id twice.
        for (int id : ids) Trace::RemoveListener(id);
    }
    int Listen(const std::string& name, std::string_view kinds = {}) {
        // The name is copied because the callback outlives this call. It also holds this fixture's
        // pointer, so it must be removed before the fixture goes.
        const int id = Trace::AddListener([this, name](std::string_view kind, const TraceFields&) {
            heard.push_back(name + ":" + std::string(kind));
        }, kinds);
        ids.push_back(id);
        return id;
    }
    std::vector<int> ids;
    std::vector<std::string> heard;
};

TEST_F(TraceListenerTest, AListenerMakesOnlyItsKindsWorthBuildingAndHearsOnlyThose) {
    // Fatal on purpose: a listener already present could make Wants true and spoil the checks
    // below.
    ASSERT_FALSE(Trace::IsOpen());
    EXPECT_FALSE(Trace::Wants("race_end"));
    Listen("bot", "race_end,app");
    EXPECT_TRUE(Trace::Wants("race_end"));
    EXPECT_TRUE(Trace::Wants("app"));
    EXPECT_FALSE(Trace::Wants("msg_all")) << "a per-step message nobody reads is not built";
    Trace::Emit("msg_all", {});
    Trace::Emit("race_end", {{"rank", 1}});
    EXPECT_THAT(heard, ElementsAre("bot:race_end"));
    Listen("all");
    EXPECT_TRUE(Trace::Wants("msg_all")) << "a listener without kinds hears everything";
    Trace::Emit("msg_all", {});
    EXPECT_THAT(heard, ElementsAre("bot:race_end", "all:msg_all"));
}

TEST_F(TraceListenerTest, ListenersAddedOrRemovedWhileAnEntryGoesOut) {
    int later = 0;
    // Captured by reference and filled in after the first listener is registered, so the callback
    // sees the id by the time an entry is emitted.
    int second = 0;
    const int first = Trace::AddListener([&](std::string_view kind, const TraceFields&) {
        heard.push_back("first:" + std::string(kind));
        if (kind == "a") {
            Trace::RemoveListener(second);  // not called for this entry any more
            later = Listen("later");        // hears from the next entry on
        }
    });
    ids.push_back(first);
    // Registered after the first listener, so it is still waiting its turn when that one removes
    // it during "a".
    second = Listen("second");
    Trace::Emit("a", {});
    Trace::Emit("b", {});
    EXPECT_THAT(heard, ElementsAre("first:a", "first:b", "later:b"));
    Trace::RemoveListener(first);
    Trace::RemoveListener(later);
    EXPECT_FALSE(Trace::Wants("b"));
}

}  // namespace
}  // namespace engine::test
