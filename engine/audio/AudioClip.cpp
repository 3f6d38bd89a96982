#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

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

std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// An Ogg page starts with "OggS" and stream structure version 0; its header is 27 bytes,
// then the segment table.
constexpr std::size_t kOggHeader = 27;
bool IsOggPage(const unsigned char* p) { return std::memcmp(p, "OggS", 4) == 0 && p[4] == 0; }

}  // namespace

std::span<const std::string_view> ResourceTraits<AudioClip>::Extensions() { return kExtensions; }

std::shared_ptr<const AudioClip> ResourceTraits<AudioClip>::Read(const std::filesystem::path& file,
                                                                 std::string_view path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Errorf("AudioClip: \"{}\" is not a file", file.string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = file;
    if (file.extension() == ".wav") clip->length = WavLengthSeconds(file);
    if (file.extension() == ".ogg") clip->length = OggVorbisLengthSeconds(file);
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

float OggVorbisLengthSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The first page holds only the identification header: "\x01vorbis", version (4 bytes),
    // channels (1), sample rate (4, little-endian), ...
    unsigned char first[kOggHeader + 1 + 16];
    if (!in.read(reinterpret_cast<char*>(first), sizeof first)) return 0.0f;
    if (!IsOggPage(first) || first[26] != 1) return 0.0f;  // one segment: the header packet
    const unsigned char* id = first + kOggHeader + 1;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return 0.0f;
    const std::uint32_t rate = Le32(id + 12);
    if (rate == 0) return 0.0f;

    // The last page's granule position is the stream's sample count. Pages are at most
    // 65307 bytes, so the last one starts within that distance of the end.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65307 + kOggHeader);
    std::vector<unsigned char> buf(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(buf.data()), tail)) return 0.0f;
    // Walk back page by page: a page counts only where it ends exactly at the end of the
    // file or at the start of the page after it, so a stray "OggS" in packet data is passed.
    std::size_t end = buf.size();
    for (std::size_t i = end >= kOggHeader ? end - kOggHeader + 1 : 0; i-- > 0;) {
        const unsigned char* page = buf.data() + i;
        if (!IsOggPage(page) || i + kOggHeader + page[26] > end) continue;
        std::size_t length = kOggHeader + page[26];
        for (unsigned s = 0; s < page[26]; ++s) length += page[kOggHeader + s];
        if (i + length != end) continue;
        const std::uint64_t granule = Le64(page + 6);
        if (granule != ~std::uint64_t{0}) return static_cast<float>(static_cast<double>(granule) / rate);
        end = i;  // no packet ends on this page: the one before it tells
    }
    return 0.0f;
}

}  // namespace engine
