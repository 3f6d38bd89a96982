#pragma once
// AudioClip: a sound loaded by resource path ("Sound/bg" -> data/Sound/bg.ogg, .wav or .mp3).
// The engine core only checks that the file exists and reads a WAV header's length; the
// audio backend decodes the file it names when the clip is first played.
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
    float length = 0.0f;          // seconds; 0 when unknown (formats other than WAV)
};

template <>
struct ResourceTraits<AudioClip> {
    static constexpr std::string_view kind = "audio clip";
    static std::span<const std::string_view> Extensions();  // .ogg .wav .mp3
    static std::shared_ptr<const AudioClip> Read(const std::filesystem::path& file, std::string_view path);
};

// Length in seconds of a PCM WAV file from its header, or 0 when it is not one.
float WavLengthSeconds(const std::filesystem::path& file);

}  // namespace engine
