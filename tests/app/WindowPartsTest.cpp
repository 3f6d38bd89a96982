// The window run's pieces that need no window: the sound backend opened late, the clock of
// the start-up lines, the C library's keeping and giving back of freed memory.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/LateAudio.h"
#include "app/MemoryTrim.h"
#include "app/ProcessClock.h"
#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioChannel;

// A backend that writes down every call it gets and says the voices it was told to play are playing.
class Recorder final : public engine::AudioSystem {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void Play(engine::VoiceId voice, AudioChannel, const engine::AudioClip& clip, bool loop, float) override {
        log_.push_back("play " + std::to_string(voice) + " " + clip.path + (loop ? " loop" : ""));
        playing_ = voice;
    }
    void PlayOneShot(AudioChannel, const engine::AudioClip& clip, float) override { log_.push_back("shot " + clip.path); }
    void Stop(engine::VoiceId voice) override { log_.push_back("stop " + std::to_string(voice)); }
    void Pause(engine::VoiceId voice) override { log_.push_back("pause " + std::to_string(voice)); }
    void Resume(engine::VoiceId voice) override { log_.push_back("resume " + std::to_string(voice)); }
    void SetVolume(engine::VoiceId voice, float) override { log_.push_back("volume " + std::to_string(voice)); }
    bool IsPlaying(engine::VoiceId voice) const override { return voice == playing_; }

private:
    std::vector<std::string>& log_;
    engine::VoiceId playing_ = 0;
};

struct LateAudioTest : ::testing::Test {
    std::vector<std::string> log;
    int opened = 0;
    app::LateAudio audio{[this] {
        ++opened;
        log.push_back("open");
        return std::make_unique<Recorder>(log);
    }};
    engine::AudioClip music{.path = "Sound/bg", .file = {}, .length = 0.0f};
};

TEST_F(LateAudioTest, OpensOnlyWhenToldOrWhenASoundIsAskedForAndThenPassesEveryCallOn) {
    EXPECT_FALSE(audio.IsPlaying(1));  // asking opens nothing: nothing has played
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(audio.opened());

    audio.Play(1, AudioChannel::Music, music, true, 1.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(audio.IsPlaying(1));
    audio.Open();  // already open: the same backend goes on
    audio.PlayOneShot(AudioChannel::Effects, music, 0.5f);
    audio.SetVolume(1, 0.2f);
    audio.Pause(1);
    audio.Resume(1);
    audio.Stop(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "play 1 Sound/bg loop", "shot Sound/bg", "volume 1", "pause 1",
                                             "resume 1", "stop 1"}));
}

TEST_F(LateAudioTest, EachKindOfCallOpensTheBackendFirst) {
    // Whatever call comes first reaches the backend after it is open, and only once.
    const std::vector<std::pair<std::string, void (*)(app::LateAudio&, const engine::AudioClip&)>> firsts = {
        {"play 3 Sound/bg", [](app::LateAudio& a, const engine::AudioClip& c) { a.Play(3, AudioChannel::Effects, c, false, 1); }},
        {"shot Sound/bg", [](app::LateAudio& a, const engine::AudioClip& c) { a.PlayOneShot(AudioChannel::Effects, c, 1); }},
        {"stop 3", [](app::LateAudio& a, const engine::AudioClip&) { a.Stop(3); }},
        {"pause 3", [](app::LateAudio& a, const engine::AudioClip&) { a.Pause(3); }},
        {"resume 3", [](app::LateAudio& a, const engine::AudioClip&) { a.Resume(3); }},
        {"volume 3", [](app::LateAudio& a, const engine::AudioClip&) { a.SetVolume(3, 0.5f); }},
    };
    for (const auto& [said, call] : firsts) {
        std::vector<std::string> calls;
        int opens = 0;
        app::LateAudio late([&] {
            ++opens;
            calls.push_back("open");
            return std::make_unique<Recorder>(calls);
        });
        call(late, music);
        call(late, music);
        EXPECT_EQ(opens, 1) << said;
        EXPECT_EQ(calls, (std::vector<std::string>{"open", said, said})) << said;
    }
}

TEST_F(LateAudioTest, OpenedEarlyTheBackendIsMadeOnceAndABackendThatCannotBeMadePlaysNothing) {
    audio.Open();
    audio.Open();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(audio.opened());

    app::LateAudio none([] { return std::unique_ptr<engine::AudioSystem>(); });
    none.Play(1, AudioChannel::Music, music, true, 1.0f);  // a silent backend takes it
    none.Stop(1);
    EXPECT_TRUE(none.opened());
    EXPECT_FALSE(none.IsPlaying(1));
}

TEST(ProcessClockTest, CountsFromProcessStartAtTheRateOfTheSteadyClock) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point began = Steady::now();
    const double first = app::SecondsSinceProcessStart();
    EXPECT_GT(first, 0.0);
    EXPECT_LT(first, 3600.0);  // this test process did not start an hour ago
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double later = app::SecondsSinceProcessStart();
    const double elapsed = std::chrono::duration<double>(Steady::now() - began).count();
    // Process start is counted in ticks (10 ms), the time since in nanoseconds: what passed
    // between two readings is what the steady clock saw pass.
    EXPECT_GT(later - first, 0.029);
    EXPECT_LE(later - first, elapsed + 1e-3);
}

}  // namespace

// After KeepFreedMemoryForReuse a block of a few megabytes comes from the heap (no mapping
// of its own) and stays there once freed, ready for the next frame; ReturnFreedMemory then
// gives it back. (The sanitizer builds bring their own allocator: nothing to see there.)
TEST(MemoryTrimTest, FreedBlocksAreKeptForReuseUntilReturned) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's allocator only";
#else
    constexpr std::size_t kBlock = 4u << 20;
    app::KeepFreedMemoryForReuse(16 << 20);
    const struct mallinfo2 before = mallinfo2();
    auto* volatile block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    for (std::size_t i = 0; i < kBlock; i += 4096) block[i] = 1;
    const struct mallinfo2 holding = mallinfo2();
    EXPECT_EQ(holding.hblks, before.hblks) << "the block is not mapped on its own";
    EXPECT_GE(holding.arena, before.arena + kBlock / 2) << "the heap holds it";
    std::free(block);
    const struct mallinfo2 freed = mallinfo2();
    EXPECT_GE(freed.arena, holding.arena) << "freeing it keeps the pages for the next request";
    app::ReturnFreedMemory();
    const struct mallinfo2 returned = mallinfo2();
    EXPECT_LE(returned.arena + kBlock / 2, freed.arena) << "trimming gives them back";
#endif
}
