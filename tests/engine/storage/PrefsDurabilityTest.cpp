// Stored settings survive a killed process: a child commits an increasing counter and
// reports each commit; it is killed with SIGKILL at random moments, and every time the
// database must pass SQLite's integrity check and hold the last reported value (or the
// one after it, committed but not yet reported).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/PrefsTestSupport.h"

extern char** environ;

namespace engine {
namespace {

using testing_support::FilesStartingWith;
using testing_support::PrefsFileTest;
using testing_support::RawDb;

// The writer child with its standard output on a pipe.
class Writer {
public:
    explicit Writer(const std::filesystem::path& db) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe2 failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string exe = PREFS_WRITER_PATH;
        std::string dbArg = db.string();
        char* argv[] = {exe.data(), dbArg.data(), nullptr};
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        fd_ = fds[0];
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << exe << ": " << rc;
            pid_ = -1;
        }
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        if (fd_ >= 0) ::close(fd_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Reads what is on the pipe, waiting up to `timeout` for at least one full line.
    // Returns false on timeout or end of file.
    bool WaitForLine(std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t lines = lineCount_;
        while (lineCount_ == lines) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            if (!ReadSome()) return false;
        }
        return true;
    }

    // Keeps reading reports for `duration`, so that the child never waits on a full pipe
    // and the kill lands wherever it is in its write loop.
    void ReadFor(std::chrono::milliseconds duration) {
        auto deadline = std::chrono::steady_clock::now() + duration;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) > 0 && !ReadSome()) {
                std::this_thread::sleep_until(deadline);  // the child closed its end (exited)
                return;
            }
        }
    }

    // SIGKILL, reap, then take whatever the child had reported before it died.
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
    }

    bool KilledBySignal() const { return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL; }
    int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    // Last value reported as committed; -1 if none.
    long long LastReported() const { return last_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                last_ = std::stoll(partial_);
                partial_.clear();
                ++lineCount_;
            } else {
                partial_ += buffer[i];
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = 0;
    std::string partial_;  // a line not yet ended (the kill may cut nothing: lines are atomic)
    long long last_ = -1;
    std::size_t lineCount_ = 0;
};

// Checks the file as a fresh process would find it: SQLite's own integrity check on a
// direct connection, then Prefs::Open must keep it (no error, nothing moved aside).
void ExpectIntactWithCounter(const std::filesystem::path& dir, const std::filesystem::path& db, long long low,
                             long long high) {
    {
        RawDb raw(db);
        auto integrity = raw.Column("PRAGMA integrity_check");
        ASSERT_TRUE(integrity) << raw.last_error();
        EXPECT_EQ(*integrity, std::vector<std::string>{"ok"});
    }
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.db.corrupt").empty());
    long long counter = Prefs::GetInt("counter", -1);
    EXPECT_GE(counter, low);
    EXPECT_LE(counter, high);
    Prefs::Close();
}

TEST_F(PrefsFileTest, CommittedWritesSurviveSigkill) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> runDelay(20, 200);   // ms of writing before the kill
    std::uniform_int_distribution<int> startDelay(0, 15);   // ms after start, during Open

    long long committed = 0;  // highest value known to be in the file
    for (int round = 0; round < 8; ++round) {
        // Five rounds killed mid-write, three killed 0-15 ms after the start (during Open or
        // the first writes).
        const bool midWrite = round < 5;
        const int delayMs = midWrite ? runDelay(rng) : startDelay(rng);
        SCOPED_TRACE("round " + std::to_string(round) + (midWrite ? " mid-write" : " soon after start") + ", " +
                     std::to_string(delayMs) + " ms");

        Writer writer(db_);
        if (midWrite) {
            ASSERT_TRUE(writer.WaitForLine(std::chrono::seconds(30))) << "the writer reported nothing";
        }
        writer.ReadFor(std::chrono::milliseconds(delayMs));
        writer.Kill();
        ASSERT_TRUE(writer.KilledBySignal()) << "the writer stopped by itself with code " << writer.ExitCode();

        const long long reported = writer.LastReported();
        if (midWrite) {
            ASSERT_GT(reported, committed);
        }
        const long long low = std::max(reported, committed);
        // The child may have committed one more value than it got to report.
        ExpectIntactWithCounter(dir_, db_, low, low + 1);
        if (::testing::Test::HasFailure()) return;
        std::printf("round %d: killed %s after %d ms, last reported %lld\n", round, midWrite ? "mid-write" : "soon after start",
                    delayMs, reported);

        Prefs::Open(db_);
        committed = Prefs::GetInt("counter", 0);
        Prefs::Close();
    }
}

}  // namespace
}  // namespace engine
