#pragma once
// FrameSignature: a cheap fingerprint of everything a frame shows, so a renderer can keep
// the picture it already has when nothing changed. SignatureHasher mixes values in;
// SceneSignature covers a RenderFrame (camera, light, settings, every drawn item, particle
// and billboard, meshes and textures by id and version) and the size it is drawn at.
#include <cstdint>
#include <string_view>

#include "engine/render/RenderFrame.h"

namespace engine {

class SignatureHasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;  // FNV-1a
        }
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(value));
    }
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Texture and mesh identities as drawn: null, or the object's id and version.
void MixTexture(SignatureHasher& h, const Texture* texture);
void MixMesh(SignatureHasher& h, const Mesh* mesh);

// The frame's fingerprint for a `width` x `height` target: equal for two frames only when
// (barring a hash collision) they draw the same picture.
std::uint64_t SceneSignature(const RenderFrame& frame, int width, int height);

}  // namespace engine
