// Audio without a device: clips load by resource path (length from a WAV header or an Ogg
// Vorbis stream's last page), the
// headless backend traces every call and keeps voices playing for the clip's length of
// simulated time, and AudioSource applies its mute and volume rules.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "tests/engine/audio/TraceRecorder.h"
#include "tests/support/ScratchDir.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// A mono 16-bit WAV of `seconds` at 8000 Hz (with an extra chunk before "data").
void WriteWav(const std::filesystem::path& file, double seconds) {
    // Mono 16-bit audio takes two bytes a sample, so 0.5 s becomes 0.5 * 16000 = 8000 data bytes,
    // and a reader gets the length back as 8000 / 16000.
    const std::uint32_t rate = 8000, byteRate = rate * 2;
    const auto dataBytes = static_cast<std::uint32_t>(seconds * byteRate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: WAVE, the fmt chunk, the LIST chunk with
    // its pad byte, the data header and the samples. That is 48 + dataBytes, so 8048 for half a
    // second.
    u32(4 + 8 + 16 + 8 + 3 + 1 + 8 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    out.write("LIST", 4);  // odd-sized chunk, padded to even
    // The size field says 3 although four bytes follow, because RIFF leaves the pad byte out of
    // the count. A reader that skips just 3 lands one byte early and does not find the data chunk.
    u32(3);
    out.write("abc\0", 4);
    out.write("data", 4);
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// One Ogg page: header (version 0, the given granule position), lacing values, payload.
std::string OggPage(std::uint64_t granule, const std::string& payload, std::uint32_t sequence) {
    std::string page = "OggS";
    page += '\0';                                      // structure version
    page += sequence == 0 ? '\x02' : '\0';             // first page of the stream
    for (int b = 0; b < 8; ++b) page += static_cast<char>((granule >> (8 * b)) & 0xff);
    page += std::string("\x2a\0\0\0", 4);            // stream serial
    for (int b = 0; b < 4; ++b) page += static_cast<char>((sequence >> (8 * b)) & 0xff);
    page += std::string(4, '\0');                      // checksum: not read
    std::string lacing;
    std::size_t left = payload.size();
    // A lacing value below 255 ends the packet: 600 bytes give 255, 255, 90. The loop tests after
    // the step so that an empty payload still gets one 0 and a multiple of 255 gets a closing 0,
    // as in 510 giving 255, 255, 0.
    do {
        const std::size_t n = std::min<std::size_t>(left, 255);
        lacing += static_cast<char>(n);
        left -= n;
        if (n < 255) break;
    } while (true);
    // The number of lacing values has to fit in one byte, which limits a payload to 65024 bytes.
    page += static_cast<char>(lacing.size());
    return page + lacing + payload;
}

// A Vorbis identification packet for `rate` Hz stereo, or another codec's first packet.
std::string IdentificationPacket(const std::string& codec, std::uint32_t rate) {
    // With the 7-byte Vorbis marker, the four zeros are the version at offset 7, the channel count
    // 2 sits at 11 and the rate starts at 12, lowest byte first.
    std::string packet = codec + std::string(4, '\0') + '\x02';
    for (int b = 0; b < 4; ++b) packet += static_cast<char>((rate >> (8 * b)) & 0xff);
    // Pads to 30 bytes, the size of a Vorbis identification header; the min keeps the unsigned
    // subtraction from wrapping for a longer packet.
    return packet + std::string(30 - std::min<std::size_t>(packet.size(), 30), '\0');
}

class AudioTest : public ::testing::Test {
protected:
    // The engine member already exists when this body runs. Registering the components is what
    // lets the template tests name AudioSource in JSON.
    AudioTest() {
        root = rolltest::MakeScratchDir("roll-audio");
        std::filesystem::create_directories(root / "Sound");
        WriteWav(root / "Sound" / "coin.wav", 0.5);
        std::ofstream(root / "Sound" / "bg.ogg") << "not decoded in headless runs";
        Resources::SetRoot(root);
        Audio::SetSystem(std::make_unique<HeadlessAudio>());
        RegisterAudioComponents(engine.components());
        source = GameObject::Create("Sound")->AddComponent<AudioSource>();
    }
    ~AudioTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void Frames(int n) {
        // Each frame is 0.1 s of simulated time, so the 0.5 s coin clip lasts five frames.
        for (int i = 0; i < n; ++i) engine.Frame(0.1);
    }

    std::filesystem::path root;
    Engine engine;
    // Declared after the engine and so destroyed before it: the listener is gone by the time the
    // engine takes its objects down.
    TraceRecorder trace{"audio"};
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipsLoadByResourcePathWithWavLengthFromTheHeader) {
    auto coin = Resources::Load<AudioClip>("Sound/coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->path, "Sound/coin");
    EXPECT_EQ(coin->file.filename(), "coin.wav");
    EXPECT_FLOAT_EQ(coin->length, 0.5f);
    auto bg = Resources::Load<AudioClip>("Sound/bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->file.filename(), "bg.ogg");  // .ogg is looked for before .wav
    EXPECT_EQ(bg->length, 0.0f);               // not an Ogg stream: length unknown, still a clip
}

TEST_F(AudioTest, OggVorbisLengthIsTheLastPagesSampleCountOverTheRate) {
    const std::string id = OggPage(0, IdentificationPacket("\x01vorbis", 44100), 0);
    const std::string headers = OggPage(0, std::string(300, 'h'), 1);
    // A packet holding "OggS" at its end, as compressed data may: not taken for a page.
    const std::string strayCapture = std::string(200, 'a') + "OggS" + std::string(30, '\0');
    // The granule position is a running sample count, so the last page decides: 88200 / 44100 = 2
    // s, not the sum of both pages. A position with all bits set means that no packet ends on that
    // page, so the one before counts: 22050 / 44100 = 0.5 s. The cases with 0 cover another codec,
    // a rate that cannot be divided by, and pages that are cut off.
    const struct {
        const char* name;
        std::string bytes;
        float seconds;
    } cases[] = {
        {"last page gives the count", id + headers + OggPage(44100, std::string(600, 'a'), 2) +
                                          OggPage(88200, std::string(400, 'b'), 3), 2.0f},
        {"a payload over 255 bytes", id + headers + OggPage(66150, std::string(1000, 'a'), 2), 1.5f},
        {"last page ends no packet", id + headers + OggPage(22050, std::string(90, 'a'), 2) +
                                         OggPage(~std::uint64_t{0}, std::string(255, 'c'), 3), 0.5f},
        {"stray capture in the data", id + headers + OggPage(11025, strayCapture, 2), 0.25f},
        {"another codec", OggPage(0, IdentificationPacket("OpusHead", 48000), 0) +
                              OggPage(48000, std::string(100, 'a'), 1), 0.0f},
        {"zero rate", OggPage(0, IdentificationPacket("\x01vorbis", 0), 0) +
                          OggPage(48000, std::string(100, 'a'), 1), 0.0f},
        {"cut after the first page", id.substr(0, 20), 0.0f},
        {"last page cut short", id + headers + OggPage(44100, std::string(600, 'a'), 2).substr(0, 300), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = root / "Sound" / "music.ogg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // Called on the file directly and not through Resources, so no clip cached for the same
        // name can answer for the previous case.
        EXPECT_FLOAT_EQ(OggVorbisLengthSeconds(file), c.seconds);
    }
}

TEST_F(AudioTest, MissingClipLogsAndLoadsNothing) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("Sound/none"));
    EXPECT_FALSE(log.entries().empty());
}

TEST_F(AudioTest, EveryCallIsTracedWithChannelAndClip) {
    source->SetClip(Resources::Load<AudioClip>("Sound/bg"));
    source->SetChannel(AudioChannel::Music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    source->Pause();
    source->UnPause();
    source->PlayOneShot(*Resources::Load<AudioClip>("Sound/coin"), 0.5f);
    source->Stop();
    source->Stop();  // nothing playing: no call reaches the backend
    // Compared as text, so key order counts too. The setters before Play leave no line of their
    // own and show up as fields of the play call; the one-shot takes the source's channel and
    // multiplies its 0.5 by the source's 0.5.
    EXPECT_THAT(trace.Lines(),
                ElementsAre(R"({"op":"play","channel":"music","clip":"Sound/bg","loop":true,"volume":0.5})",
                            R"({"op":"pause","channel":"music","clip":"Sound/bg"})",
                            R"({"op":"resume","channel":"music","clip":"Sound/bg"})",
                            R"({"op":"play_one_shot","channel":"music","clip":"Sound/coin","volume":0.25})",
                            R"({"op":"stop","channel":"music","clip":"Sound/bg"})"));
}

TEST_F(AudioTest, MuteSilencesWithoutStoppingAndUnmuteRestoresTheVolume) {
    source->SetClip(Resources::Load<AudioClip>("Sound/bg"));
    source->SetLoop(true);
    source->SetVolume(0.8f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    source->SetMute(false);  // no change, no call
    source->PlayOneShot(*source->clip());
    source->SetMute(true);
    source->PlayOneShot(*source->clip());
    // In order: play at 0, volume change to 0.8, one-shot at 0.8, volume change to 0, one-shot at
    // 0. The mute before Play and the repeated unmute add nothing.
    ASSERT_EQ(trace.entries.size(), 5u);
    EXPECT_EQ(trace.entries[0]["volume"], 0.0f);
    EXPECT_EQ(trace.entries[1]["op"], "volume");
    EXPECT_FLOAT_EQ(trace.entries[1]["volume"].get<float>(), 0.8f);
    EXPECT_FLOAT_EQ(trace.entries[2]["volume"].get<float>(), 0.8f);
    EXPECT_EQ(trace.entries[3]["volume"], 0.0f);
    EXPECT_EQ(trace.entries[4]["volume"], 0.0f);  // a muted source's one-shots are silent too
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    source->SetVolume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioTest, OnceClipStopsPlayingAfterItsLengthLoopDoesNot) {
    source->SetClip(Resources::Load<AudioClip>("Sound/coin"));  // 0.5 s
    source->Play();
    // Four frames reach 0.4 s, short of the 0.5 s clip; the fifth reaches its end.
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PausedTimeDoesNotCountTowardsTheEnd) {
    source->SetClip(Resources::Load<AudioClip>("Sound/coin"));
    source->Play();
    Frames(3);
    source->Pause();
    // A paused source reports that it is not playing, though it can be resumed. Its clock stays at
    // 0.3 s through the ten frames, so one more frame gives 0.4 s and the next ends it at 0.5 s.
    EXPECT_FALSE(source->isPlaying());
    Frames(10);
    source->UnPause();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayWithoutClipDoesNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(trace.entries.empty());
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsIt) {
    source->SetClip(Resources::Load<AudioClip>("Sound/bg"));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Enabling again does not bring the sound back: the trace holds exactly four calls, so the
    // second play comes from the explicit Play below.
    source->SetEnabled(true);
    source->Play();
    Object::Destroy(&source->gameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the stop is traced.
    // source is left pointing to a freed component, so just the trace is read.
    Frames(1);
    EXPECT_THAT(trace.Lines(), ElementsAre(testing::HasSubstr("\"play\""), testing::HasSubstr("\"stop\""),
                                           testing::HasSubstr("\"play\""), testing::HasSubstr("\"stop\"")));
}

TEST_F(AudioTest, TemplateFieldsSetTheSourceAndPlayOnAwakePlays) {
    auto tpl = Template::Parse(nlohmann::json::parse(R"({"name": "Music", "components": [{"type": "AudioSource",
        "clip": "Sound/bg", "channel": "music", "loop": true, "volume": 0.25, "playOnAwake": true}]})"),
                               "test", engine.components());
    ASSERT_TRUE(tpl);
    // Awake runs inside Instantiate, so the clip, channel, loop and volume must be in place by
    // then; the single traced play carries all four.
    GameObject* go = Object::Instantiate(*tpl);
    ASSERT_TRUE(go);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channel(), AudioChannel::Music);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_THAT(trace.Lines(),
                ElementsAre(R"({"op":"play","channel":"music","clip":"Sound/bg","loop":true,"volume":0.25})"));
}

TEST_F(AudioTest, TemplateRefusesABadChannelOrMissingClip) {
    // One capture serves both parses, as the messages begin with the name given to Parse, t1 or
    // t2. A refused template comes back null.
    LogCapture log;
    EXPECT_FALSE(Template::Parse(nlohmann::json::parse(R"({"components": [{"type": "AudioSource", "channel": "voice"}]})"),
                                 "t1", engine.components()));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(t1: (root)/components[0] (AudioSource): field "channel" expects "music" or "effects", got string "voice")"));
    EXPECT_FALSE(Template::Parse(nlohmann::json::parse(R"({"components": [{"type": "AudioSource", "clip": "Sound/none"}]})"),
                                 "t2", engine.components()));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(t2: (root)/components[0] (AudioSource): field "clip" names no audio clip: "Sound/none")"));
}

}  // namespace
}  // namespace engine::test
