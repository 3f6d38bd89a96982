/*
 * Finds out what can be known about a sound without decoding it: that its file exists and, for a
 * .wav, how long it plays. Read fills the clip and asks WavLengthSeconds, which answers 0 for
 * whatever it cannot parse. A malformed WAV therefore still loads, with its length unknown.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kExtensions = {".ogg", ".wav", ".mp3"};

// Builds the number from its bytes, lowest first, so the result does not depend on the host's byte
// order: 0x10 0x27 0 0 gives 10000.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::span<const std::string_view> ResourceTraits<AudioClip>::Extensions() { return kExtensions; }

std::shared_ptr<const AudioClip> ResourceTraits<AudioClip>::Read(const std::filesystem::path& file,
                                                                 std::string_view path) {
    std::error_code ec;
    // With the error code passed in, a file system error comes back as false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Errorf("AudioClip: \"{}\" is not a file", file.string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = file;
    if (file.extension() == ".wav") clip->length = WavLengthSeconds(file);
    return clip;
}

float WavLengthSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return 0.0f;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0.0f;
    // Stays 0 until a "fmt " chunk is read, which lets a "data" chunk that comes first end in 0
    // instead of a division by zero.
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the byte count.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return 0.0f;
        const std::uint32_t size = Le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return 0.0f;
            byteRate = Le32(fmt + 8);
            // Skips what is left of a longer chunk, plus the pad byte that follows an odd size in
            // RIFF: a size of 18 skips 2.
            in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // For example, 176400 bytes at 88200 per second make 2 seconds.
            return byteRate > 0 ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.0f;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return 0.0f;
}

}  // namespace engine
