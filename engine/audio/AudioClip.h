#pragma once
// AudioClip: a sound loaded by resource path ("Sound/bg" -> data/Sound/bg.ogg, .wav or .mp3).
// The engine core only checks that the file exists and reads the length from a WAV header
// or an Ogg Vorbis stream's pages; the audio backend decodes the file it names when the
// clip is first played (music streams it, effects keep it decoded).
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace engine {

struct AudioClip {
    std::string path;             // resource path it was loaded by ("Sound/bg")
    std::filesystem::path file;   // the file on disk, for the backend to decode
    float length = 0.0f;          // seconds; 0 when unknown (MP3, or a file it cannot read)
};

template <>
struct ResourceTraits<AudioClip> {
    static constexpr std::string_view kind = "audio clip";
    static std::span<const std::string_view> Extensions();  // .ogg .wav .mp3
    static std::shared_ptr<const AudioClip> Read(const std::filesystem::path& file, std::string_view path);
};

// Length in seconds of a PCM WAV file from its header, or 0 when it is not one.
float WavLengthSeconds(const std::filesystem::path& file);
// Length in seconds of an Ogg Vorbis file (its last page's sample count over the rate of
// its identification header), or 0 when it is not one.
float OggVorbisLengthSeconds(const std::filesystem::path& file);

}  // namespace engine
