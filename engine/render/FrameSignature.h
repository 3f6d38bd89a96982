#pragma once
// FrameSignature: a cheap fingerprint of everything a frame shows, so a renderer can keep
// the picture it already has when nothing changed. SignatureHasher mixes values in;
// SceneSignature covers a RenderFrame (camera, light, settings, every drawn item, particle
// and billboard, meshes and textures by id and version) and the size it is drawn at.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/render/RenderFrame.h"

namespace engine {

class SignatureHasher {
public:
    // FNV-1a over 8-byte words (a frame mixes in tens of kilobytes), the high bits folded
    // down after each so every bit of a word reaches every bit of the value; the bytes
    // left over one by one.
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            hash_ = (hash_ ^ word) * kPrime;
            hash_ ^= hash_ >> 29;
        }
        for (; size > 0; ++bytes, --size) hash_ = (hash_ ^ *bytes) * kPrime;
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(value));
    }
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    // Mixed once more, so that its low bits alone are as good as the rest.
    std::uint64_t value() const {
        std::uint64_t v = hash_ ^ (hash_ >> 31);
        v *= 0x9e3779b97f4a7c15ull;
        return v ^ (v >> 32);
    }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Texture and mesh identities as drawn: null, or the object's id and version.
void MixTexture(SignatureHasher& h, const Texture* texture);
void MixMesh(SignatureHasher& h, const Mesh* mesh);

// The frame's fingerprint for a `width` x `height` target: equal for two frames only when
// (barring a hash collision) they draw the same picture.
std::uint64_t SceneSignature(const RenderFrame& frame, int width, int height);

}  // namespace engine
