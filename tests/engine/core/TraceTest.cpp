// Trace listeners: which kinds they hear, what that makes worth building, and listeners
// added or removed while an entry goes out; lines that cannot be written.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Trace.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Listeners made through Listen write to the shared heard list and capture the fixture, so one
// that outlived its test would write into a destroyed object. The destructor therefore removes all
// recorded ids. Some were already removed by the test, so RemoveListener has to accept an id that
// is gone.
class TraceListenerTest : public ::testing::Test {
protected:
    ~TraceListenerTest() override {
        for (int id : ids) Trace::RemoveListener(id);
    }
    // Registers a listener that notes "name:kind" for what it hears. The kinds are a
    // comma-separated list, and leaving them empty subscribes to everything. The name is copied
    // into the callback because the argument may be a temporary.
    int Listen(const std::string& name, std::string_view kinds = {}) {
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
    // With no trace file open, the answers of Wants below come from the listeners alone.
    ASSERT_FALSE(Trace::IsOpen());
    EXPECT_FALSE(Trace::Wants("race_end"));
    Listen("bot", "race_end,app");
    EXPECT_TRUE(Trace::Wants("race_end"));
    EXPECT_TRUE(Trace::Wants("app"));
    EXPECT_FALSE(Trace::Wants("msg_all")) << "a per-step message nobody reads is not built";
    Trace::Emit("msg_all", {});
    Trace::Emit("race_end", {{"rank", 1}});
    // Emit filters by kind itself: msg_all was emitted too, without asking Wants first, and did
    // not reach "bot".
    EXPECT_THAT(heard, ElementsAre("bot:race_end"));
    Listen("all");
    EXPECT_TRUE(Trace::Wants("msg_all")) << "a listener without kinds hears everything";
    Trace::Emit("msg_all", {});
    // Wants is true as soon as one listener takes the kind, but delivery is still decided per
    // listener, so "bot" stays silent here.
    EXPECT_THAT(heard, ElementsAre("bot:race_end", "all:msg_all"));
}

TEST_F(TraceListenerTest, ListenersAddedOrRemovedWhileAnEntryGoesOut) {
    // Both ids are captured by reference, since the callback needs values that are assigned after
    // it has been registered.
    int later = 0;
    int second = 0;
    const int first = Trace::AddListener([&](std::string_view kind, const TraceFields&) {
        heard.push_back("first:" + std::string(kind));
        if (kind == "a") {
            Trace::RemoveListener(second);  // not called for this entry any more
            later = Listen("later");        // hears from the next entry on
        }
    });
    ids.push_back(first);
    second = Listen("second");
    Trace::Emit("a", {});
    Trace::Emit("b", {});
    // For "a", first runs ahead of second, removes it before its turn and adds later, which must
    // wait. For "b", first and later are left.
    EXPECT_THAT(heard, ElementsAre("first:a", "first:b", "later:b"));
    Trace::RemoveListener(first);
    Trace::RemoveListener(later);
    EXPECT_FALSE(Trace::Wants("b"));
}

// Where a trace line cannot go: a full disk, a pipe whose reader has gone.
struct UnwritableTrace {
    const char* name;
    bool pipe;           // else /dev/full
    // Compared as part of the whole message, so it has to match the C library's wording exactly.
    const char* reason;  // strerror's words
};

class TraceWriteTest : public ::testing::TestWithParam<UnwritableTrace> {
protected:
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
    // Ignored, the write fails with an error that the trace can report.
    void SetUp() override { previousPipe_ = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override {
        Trace::Close();
        // Still -1 in the /dev/full case, where no pipe was made.
        if (fds_[1] >= 0) ::close(fds_[1]);
        std::signal(SIGPIPE, previousPipe_);
    }
    // Call once per test, as another call would overwrite the descriptors of the first pipe.
    // Closing the read end makes writes fail, while the write end must stay open because the
    // returned path names that descriptor.
    std::string Path() {
        if (!GetParam().pipe) return "/dev/full";
        EXPECT_EQ(::pipe(fds_), 0);
        ::close(fds_[0]);
        return "/proc/self/fd/" + std::to_string(fds_[1]);
    }
    int fds_[2] = {-1, -1};
    void (*previousPipe_)(int) = SIG_DFL;
};

TEST_P(TraceWriteTest, TheFirstLostLineIsReportedOnceByFileAndReasonAndTheRestAreNotTried) {
    const std::string path = Path();
    int problemsLogged = 0;
    const int id = Trace::AddListener([&](std::string_view, const TraceFields& fields) {
        if (fields.value("text", "").find("cannot write the trace") != std::string::npos) ++problemsLogged;
    }, "log");
    // The trace takes "log" as well, so the entry reporting the failure would itself be due for
    // writing. If it were tried, it would fail in turn.
    ASSERT_TRUE(Trace::Open(path, "run,log"));
    // Opening succeeds in both cases; the trouble shows when a line is written.
    EXPECT_EQ(Trace::WriteProblem(), "");
    for (int i = 0; i < 3; ++i) Trace::Emit("run", {{"op", "start"}});
    // Removed while problemsLogged, which the callback captures by reference, still exists.
    Trace::RemoveListener(id);
    EXPECT_EQ(Trace::WriteProblem(), "cannot write the trace to '" + path + "': " + GetParam().reason);
    EXPECT_EQ(problemsLogged, 1) << "a lost trace is logged once, and the log line itself is not tried";
    EXPECT_FALSE(Trace::Close());
    EXPECT_NE(Trace::WriteProblem(), "") << "the problem outlives the close, for the run's exit status";
}

INSTANTIATE_TEST_SUITE_P(Unwritable, TraceWriteTest,
                         ::testing::Values(UnwritableTrace{"FullDisk", false, "No space left on device"},
                                           UnwritableTrace{"ClosedPipe", true, "Broken pipe"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TraceWrite, AWritableFileClosesCleanAndAnOpenAfterAProblemStartsClean) {
    // Here the open itself fails, and it leaves a problem in the same wording as a failed write,
    // for the next open to clear.
    EXPECT_FALSE(Trace::Open("/nonexistent/folder/trace", "run"));
    EXPECT_EQ(Trace::WriteProblem(), "cannot write the trace to '/nonexistent/folder/trace': No such file or directory");
    ASSERT_TRUE(Trace::Open("/dev/full", "run"));
    EXPECT_EQ(Trace::WriteProblem(), "");
    Trace::Emit("run", {});
    ASSERT_FALSE(Trace::Close());
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("trace-write-test-" + std::to_string(::getpid()));
    ASSERT_TRUE(Trace::Open(file.string(), "run"));
    EXPECT_EQ(Trace::WriteProblem(), "");
    Trace::Emit("run", {{"op", "end"}});
    // Closed before the file is read back, so that the line is no longer waiting in a buffer.
    EXPECT_TRUE(Trace::Close());
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("\"op\":\"end\""), std::string::npos) << line;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine::test
