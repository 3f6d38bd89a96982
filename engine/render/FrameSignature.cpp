/*
 * Folds a frame into one running 64-bit hash, field by field in a fixed order, so the same items
 * in another order give another value. Meshes and textures go in through the two Mix helpers as
 * identity numbers, and their vertices and pixels are not read here.
 */
#include "engine/render/FrameSignature.h"

namespace engine {

void MixTexture(SignatureHasher& h, const Texture* texture) {
    // The leading flag keeps null (0, 0, 0) apart from a texture whose id and version are both 0;
    // id 7 at version 2 gives 1, 7, 2.
    const std::uint64_t key[3] = {texture ? 1u : 0u, texture ? texture->id() : 0, texture ? texture->version() : 0};
    h.Value(key);
    if (texture) {
        const int size[2] = {texture->width(), texture->height()};
        h.Value(size);
    }
}

void MixMesh(SignatureHasher& h, const Mesh* mesh) {
    const std::uint64_t key[3] = {mesh ? 1u : 0u, mesh ? mesh->id() : 0, mesh ? mesh->version() : 0};
    h.Value(key);
}

std::uint64_t SceneSignature(const RenderFrame& frame, int width, int height) {
    SignatureHasher h;
    h.Value(width);
    h.Value(height);
    h.Value(frame.hasCamera);
    h.Value(frame.view);
    h.Value(frame.projection);
    h.Value(frame.cameraPosition);
    h.Value(frame.cameraRight);
    h.Value(frame.cameraUp);
    h.Value(frame.clear);
    h.Value(frame.background);
    h.Value(frame.hasLight);
    h.Value(frame.lightDirection);
    h.Value(frame.lightColor);

    const RenderSettings& s = frame.settings;
    // Value hashes raw bytes, so members go in singly: hashing the whole struct would take in
    // padding and the face pointers' addresses.
    h.Value(s.fog);
    h.Value(s.fogColor);
    h.Value(s.fogStartDistance);
    h.Value(s.fogEndDistance);
    h.Value(s.ambientLight);
    h.Value(s.skybox);
    h.Value(s.skyTop);
    h.Value(s.skyHorizon);
    h.Value(s.skyBottom);
    h.Value(s.skyKind);
    for (const auto& face : s.skyFaces) MixTexture(h, face.get());

    // The count goes before the items, so the end of one list cannot pass for the start of the
    // next.
    h.Value(frame.opaque.size());
    for (const DrawItem& d : frame.opaque) {
        MixMesh(h, d.mesh.get());
        h.Value(d.model);
        h.Value(d.color);
        const Material* m = d.material;
        // The material's address stays out; equal materials at different addresses hash alike.
        h.Value(m != nullptr);
        if (m) {
            h.Text(m->shader);
            MixTexture(h, m->mainTexture.get());
            h.Value(m->mainTextureScale);
            h.Value(m->mainTextureOffset);
        }
    }
    h.Value(frame.billboards.size());
    for (const BillboardItem& b : frame.billboards) {
        MixMesh(h, b.mesh.get());
        MixTexture(h, b.texture.get());
        h.Value(b.color);
        h.Value(b.position);
        h.Value(b.scale);
        h.Value(b.firstParticle);
        h.Value(b.particleCount);
    }
    h.Value(frame.particles.size());
    for (const ParticleQuad& q : frame.particles) {
        h.Value(q.position);
        h.Value(q.size);
        h.Value(q.rotation);
        h.Value(q.color);
    }
    return h.value();
}

}  // namespace engine
