/*
 * Draws each frame's 3D scene into an offscreen target, stretches that onto the window and lays
 * the UI over it, doing as little of this as the frame's changes allow. Init must succeed before
 * Render, which has the planner fill plan_ and then hashes the scene and the UI into signatures.
 * Comparing these with the last drawn ones decides whether to skip the frame, reuse the offscreen
 * picture or redraw it in the order opaque meshes, sky, billboards. Meshes, batches and textures
 * are uploaded when first drawn and again when their version or revision changes. Objects hosted
 * in the UI come back through DrawHosted, which reuses the scene's mesh and billboard passes.
 */
#include "engine/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Quality.h"
#include "engine/sdl/GlShaders.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfText.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GoWrapper.h"

namespace engine {
namespace {

// The strides, the scratch buffers and the batch vertex size check all derive from this, so a
// change here also needs a change to the sizes in SetVertexLayout and to the value lists that fill
// vertices.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, colour 4, uv 2

// Meshes and particle quads share one vertex layout (above) on attributes 0-3 of the
// bound vertex array and buffer.
void SetVertexLayout() {
    // A vertex is 12 floats of 4 bytes, so the stride is 48 and the attributes start at bytes 0,
    // 12, 24 and 40.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at this
        // moment. That buffer is recorded in the vertex array, so both must be bound before this
        // runs.
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
}

// Prepends the version header for desktop GL or ES, so one shader body serves both. On failure the
// driver's log goes into problem and the shader object is deleted, which leaves the caller nothing
// to free.
bool Compile(bool es, GLenum kind, const char* body, GLuint& shader, std::string& problem) {
    const std::string source = gl::VersionHeader(es) + body;
    // glShaderSource takes the address of a char pointer, hence the named variable; source has to
    // stay alive until that call has copied the text.
    const char* text = source.c_str();
    shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    problem = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return false;
}

// Returns a linked program owned by the caller, or 0 with the reason in problem. No shader object
// outlives the call on its own, whichever step fails.
GLuint Link(bool es, const char* vertex, const char* fragment, std::string& problem) {
    GLuint vs = 0, fs = 0;
    if (!Compile(es, GL_VERTEX_SHADER, vertex, vs, problem)) return 0;
    if (!Compile(es, GL_FRAGMENT_SHADER, fragment, fs, problem)) {
        // The vertex shader has already compiled here, so it must be freed when the fragment
        // shader fails.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so the later
    // glDeleteProgram frees all three objects.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    problem = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
}

// Gives -1 for a name the linked program doesn't use. The glUniform calls silently ignore that
// location, so a uniform dropped by the shader compiler does no harm.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Makes no GL calls; GL objects are created in Init and later on demand. The window is held by
// reference and must outlive the renderer.
GlRenderer::GlRenderer(SdlWindow& window) : window_(window) {}

// Needs the GL context to be current still, because it deletes GL objects. The checks for 0 let it
// clean up after an Init that stopped halfway.
GlRenderer::~GlRenderer() {
    // The UI renderer goes first, since it holds callbacks that capture this renderer and was
    // given uiProgram_, which is deleted next.
    ui_.reset();
    if (uiProgram_) glDeleteProgram(uiProgram_);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (GpuBatch& b : batches_) {
        // Slots are created by resizing up to the highest slot number asked for, so one that was
        // skipped over has no GL objects yet.
        if (!b.vao) continue;
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (meshProgram_) glDeleteProgram(meshProgram_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (cubeProgram_) glDeleteProgram(cubeProgram_);
    if (cubeTexture_) glDeleteTextures(1, &cubeTexture_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleIbo_) glDeleteBuffers(1, &particleIbo_);
}

// Returns false at the first program that fails to build, with the reason in problem. What was
// made before that stays in the members for the destructor to delete.
bool GlRenderer::Init(std::string& problem) {
    const bool es = window_.isGlEs();
    meshProgram_ = Link(es, gl::kMeshVertex, gl::kMeshFragment, problem);
    if (!meshProgram_) return false;
    skyProgram_ = Link(es, gl::kSkyVertex, gl::kSkyFragment, problem);
    if (!skyProgram_) return false;
    cubeProgram_ = Link(es, gl::kSkyVertex, gl::kCubeSkyFragment, problem);
    if (!cubeProgram_) return false;
    // glUniform acts on the program in use, so the program is selected before its sampler is
    // pointed at texture unit 0. The setting is stored in the program and needs no repeat per
    // frame.
    glUseProgram(cubeProgram_);
    glUniform1i(U(cubeProgram_, "uSky"), 0);
    // Desktop GL filters across cube faces only when asked; ES 3.0 always does (and has no
    // such switch).
    if (!es) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    // The vertex array records the index buffer binding and the attribute layout, so the buffers
    // are bound while it is bound. Drawing particles later needs only this one bind.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    SetVertexLayout();
    glBindVertexArray(0);
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes. The sky passes bind this empty one.
    glGenVertexArrays(1, &emptyVao_);
    const unsigned char white[4] = {255, 255, 255, 255};
    // One white pixel stands in for a missing texture. Bind returns its id, and the draw code
    // compares against that id to tell the shader whether there is a real texture.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. This texture has a single level and would
    // count as incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUseProgram(meshProgram_);
    glUniform1i(U(meshProgram_, "uTexture"), 0);

    uiProgram_ = Link(es, gl::kUiVertex, gl::kUiFragment, problem);
    if (!uiProgram_) return false;
    fonts_ = std::make_shared<TtfFonts>();
    // The UI renderer shares the font set with the measurers handed out by textMeasurer, so text
    // is laid out with the same fonts it is drawn with.
    ui_ = std::make_unique<UiRenderer>(fonts_);
    // The UI gets its textures through Bind, so a texture used both on a mesh and in the UI is
    // uploaded once. Both callbacks capture this, which ties ui_ to the renderer's lifetime.
    ui_->Init(uiProgram_, [this](const std::shared_ptr<const Texture>& texture) { return Bind(texture); });
    ui_->SetNativeDrawer([this](const ui::UIDrawItem& item, float scale, int width, int height) {
        DrawHosted(item, scale, width, height);
    });
    return true;
}

std::size_t GlRenderer::lastUiBatchCount() const { return ui_ ? ui_->lastBatchCount() : 0; }

// Null until Init has created the fonts. Each call makes a new measurer over the shared font set.
std::shared_ptr<ui::TextMeasurer> GlRenderer::textMeasurer() const {
    return fonts_ ? std::make_shared<TtfTextMeasurer>(fonts_) : nullptr;
}

// Makes the offscreen target match the scaled frame size, reallocating storage only when the size
// changes. Reallocation discards the old picture; Render copes because the size is part of the
// scene signature, so a new size forces the scene to be drawn again.
void GlRenderer::EnsureTarget(int width, int height) {
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The failure is logged and the size still recorded, so the message appears once per size
        // and not on every frame.
        Log::Errorf("renderer: the {}x{} offscreen target is not complete", width, height);
    }
    targetWidth_ = width;
    targetHeight_ = height;
}

// Returns the GPU copy of a mesh, uploading it on first use or when its version has moved on. It
// leaves no vertex array bound after an upload, so callers bind the returned one before drawing.
const GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const std::size_t n = mesh->vertexCount();
    vertexScratch_.resize(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &vertexScratch_[i * kFloatsPerVertex];
        const glm::vec3 p = mesh->positions[i];
        // Positions set the vertex count and the other arrays may be shorter. Vertices beyond
        // their end get an upward normal, opaque white and uv 0,0, so a mesh with positions alone
        // still draws.
        const glm::vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        const float values[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
        std::copy(values, values + kFloatsPerVertex, v);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    // Unbinding here matters because a later bind of GL_ELEMENT_ARRAY_BUFFER would otherwise
    // replace the index buffer recorded in this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh->indices.size());
    g.version = mesh->version();
    // The cache only watches the mesh and doesn't keep it alive; DropUnused frees the GPU side
    // once the mesh is gone.
    g.source = mesh;
    return g;
}

// Keeps one set of buffers per batch slot and refills it when the batch's revision differs.
// Growing batches_ can move its elements, so the returned reference has to be used before the next
// batch is uploaded, as the loop in DrawOpaque does.
const GlRenderer::GpuBatch& GlRenderer::Upload(const DrawBatch& batch) {
    if (batch.slot >= batches_.size()) batches_.resize(batch.slot + 1);
    GpuBatch& g = batches_[batch.slot];
    if (g.vao && g.revision == batch.revision) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // The layout is recorded once per slot. Refilling the buffers later keeps their names, so
        // the vertex array stays valid.
        SetVertexLayout();
    }
    static_assert(sizeof(BatchVertex) == kFloatsPerVertex * sizeof(float), "batch vertices use the mesh layout");
    // The vertex array is bound before any index data is sent, because GL_ELEMENT_ARRAY_BUFFER
    // then refers to this batch's own index buffer.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const std::size_t vertexBytes = batch.vertices.size() * sizeof(BatchVertex);
    const std::size_t indexBytes = batch.indices.size() * sizeof(std::uint32_t);
    // Same size: overwrite in place; otherwise a new store of the exact size.
    if (vertexBytes == g.vertexBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), batch.vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), batch.vertices.data(), GL_DYNAMIC_DRAW);
        g.vertexBytes = vertexBytes;
    }
    if (indexBytes == g.indexBytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), batch.indices.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), batch.indices.data(), GL_DYNAMIC_DRAW);
        g.indexBytes = indexBytes;
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(batch.indices.size());
    g.revision = batch.revision;
    return g;
}

// Binds a texture to the active texture unit, so callers select unit 0 first. A null or zero-sized
// texture binds the white pixel instead and returns whiteTexture_.
unsigned GlRenderer::Bind(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        return whiteTexture_;
    }
    GpuTexture& g = textures_[texture->id()];
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // A new entry has no source yet, which counts as expired, so the first use uploads whatever
    // the version number is. An entry whose texture has died is refilled in the same way.
    if (g.version != texture->version() || g.source.expired()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        // Mipmaps are built from the level just uploaded, so this must follow glTexImage2D. The
        // trilinear filter chosen for smooth textures reads them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        g.version = texture->version();
        g.source = texture;
    }
    return g.id;
}

// Clears whichever framebuffer is bound, so Render binds the offscreen one first. The background's
// own alpha is ignored and the target starts opaque.
void GlRenderer::ClearTarget() {
    const glm::vec4 bg = plan_.scene.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive
    // and hide the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Does nothing without a camera or when the camera clears to a plain colour; the background from
// ClearTarget then stays visible.
void GlRenderer::DrawSky() {
    if (!plan_.scene.hasCamera || plan_.scene.clear != CameraClear::Skybox) return;
    // The sky lies at the far plane (depth 1, what the target was cleared to) and is drawn
    // after the opaque meshes: the depth test leaves it only the pixels they left free, so
    // hidden sky is never shaded.
    glEnable(GL_DEPTH_TEST);
    // With the usual GL_LESS a sky depth of 1 would fail against the cleared depth of 1 and
    // nothing would show. The usual function and depth writes are put back at the end, because the
    // billboards and the next frame rely on them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const RenderSettings& s = plan_.scene.settings;
    if (s.skyKind == SkyboxKind::Cube) {
        DrawCubeSky();
    } else {
        DrawGradientSky();
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawGradientSky() {
    const RenderSettings& s = plan_.scene.settings;
    glUseProgram(skyProgram_);
    // The inverse takes clip space back to world space, so the shader can find the direction seen
    // through each pixel.
    const glm::mat4 inverse = glm::inverse(plan_.scene.projection * plan_.scene.view);
    glUniformMatrix4fv(U(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(U(skyProgram_, "uCameraPosition"), 1, glm::value_ptr(plan_.scene.cameraPosition));
    glUniform3fv(U(skyProgram_, "uTop"), 1, glm::value_ptr(glm::vec3(s.skyTop)));
    glUniform3fv(U(skyProgram_, "uHorizon"), 1, glm::value_ptr(glm::vec3(s.skyHorizon)));
    glUniform3fv(U(skyProgram_, "uBottom"), 1, glm::value_ptr(glm::vec3(s.skyBottom)));
    glBindVertexArray(emptyVao_);
    // Three vertices with no attributes: the vertex shader has only the vertex number to place
    // them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws the sky from six face textures kept in one cube texture, uploading them again only when
// the id or version of some face has changed.
void GlRenderer::DrawCubeSky() {
    const auto& faces = plan_.scene.settings.skyFaces;
    for (const auto& face : faces) {
        // With a face missing or empty the whole cube is left out, and the background colour
        // remains where the sky would be. Later code can then use each face without a null check.
        if (!face || face->width() == 0) return;
    }
    if (!cubeTexture_) glGenTextures(1, &cubeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture_);
    bool changed = false;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        changed = changed || cubeFaceIds_[i] != faces[i]->id() || cubeFaceVersions_[i] != faces[i]->version();
    }
    if (changed) {
        // Faces in +x, -x, +y, -y, +z, -z order, the same as GL's face enums.
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const Texture& t = *faces[i];
            // GL numbers the six face targets consecutively, so face 3 (-y) goes to
            // GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, which is GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, t.width(), t.height(),
                         0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
            cubeFaceIds_[i] = t.id();
            cubeFaceVersions_[i] = t.version();
        }
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps samples near a face's border from wrapping round to its opposite edge,
        // which would show as lines along the cube's edges.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    glUseProgram(cubeProgram_);
    const glm::mat4 inverse = glm::inverse(plan_.scene.projection * plan_.scene.view);
    glUniformMatrix4fv(U(cubeProgram_, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(U(cubeProgram_, "uCameraPosition"), 1, glm::value_ptr(plan_.scene.cameraPosition));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

// Expands all the frame's particles into one vertex buffer of camera-facing quads, in list order,
// so DrawBillboards can draw any run of them by an index offset. The scene and hosted objects
// share these buffers, so each frame's particles are uploaded just before they are drawn.
void GlRenderer::UploadParticles(const RenderFrame& frame) {
    const std::size_t quads = frame.particles.size();
    if (quads == 0) return;
    constexpr std::size_t kFloatsPerQuad = 4 * kFloatsPerVertex;
    // The CPU array only grows, so it may hold stale quads past the end; the upload below is
    // limited to this frame's count.
    if (particleVertices_.size() < quads * kFloatsPerQuad) particleVertices_.resize(quads * kFloatsPerQuad);
    static constexpr float kCorners[4][4] = {{-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}, {0.5f, 0.5f, 1, 0}, {-0.5f, 0.5f, 0, 0}};
    const glm::vec3 right = frame.cameraRight, up = frame.cameraUp;
    const glm::vec3 facing = glm::cross(right, up);
    float* v = particleVertices_.data();
    for (const ParticleQuad& q : frame.particles) {
        // Scaling sine and cosine by the size here makes the axes below carry both turn and size.
        // With size 2 and rotation 0, ax is right * 2 and the corners lie 1 unit either side of
        // the centre.
        const float c = std::cos(q.rotation) * q.size, s = std::sin(q.rotation) * q.size;
        // The quad's own axes on screen, turned by the particle's rotation.
        const glm::vec3 ax = right * c + up * s, ay = up * c - right * s;
        for (const auto& k : kCorners) {
            const glm::vec3 p = q.position + ax * k[0] + ay * k[1];
            const float values[kFloatsPerVertex] = {p.x, p.y, p.z, facing.x, facing.y, facing.z, q.color.r,
                                                    q.color.g, q.color.b, q.color.a, k[2], k[3]};
            std::copy(values, values + kFloatsPerVertex, v);
            v += kFloatsPerVertex;
        }
    }
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const std::size_t floats = quads * kFloatsPerQuad;
    if (floats > particleVertexCapacity_) {
        // At least doubling keeps a slowly growing effect from reallocating every frame. At 48
        // floats a quad, going from 10 quads to 11 asks for 528 floats and gets 960.
        particleVertexCapacity_ = std::max(floats, particleVertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertexCapacity_ * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), particleVertices_.data());
    // The index pattern is the same for every frame, so it is rebuilt only when more quads are
    // needed than it has covered so far.
    if (quads > particleQuadCapacity_) {
        particleQuadCapacity_ = std::max(quads, particleQuadCapacity_ * 2);
        particleIndices_.resize(particleQuadCapacity_ * 6);
        for (std::size_t i = 0; i < particleQuadCapacity_; ++i) {
            const auto b = static_cast<std::uint32_t>(i * 4);
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex
            // 4 and gets 4, 5, 6, 4, 6, 7.
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, &particleIndices_[i * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndices_.size() * sizeof(std::uint32_t)),
                     particleIndices_.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

// Draws the frame's meshes and sets the camera, light and fog uniforms that DrawBillboards then
// relies on. Without a batcher each item is drawn singly; with one, it must have been built from
// this same frame's opaque list, since its singles are indices into it. inUi turns depth testing
// off, and mirrored swaps the winding that counts as front.
void GlRenderer::DrawOpaque(const RenderFrame& frame, bool inUi, bool mirrored, const DrawBatcher* batcher) {
    const RenderSettings& s = frame.settings;
    if (inUi) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (the world is left-handed: +z forward), which turns front faces
    // clockwise on screen.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(U(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(U(meshProgram_, "uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(U(meshProgram_, "uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
    // Without a light the colour is black, which leaves only the ambient term from the light
    // uniforms.
    const glm::vec3 light = frame.hasLight ? glm::vec3(frame.lightColor) : glm::vec3(0.0f);
    glUniform3fv(U(meshProgram_, "uLightColor"), 1, glm::value_ptr(light));
    glUniform3fv(U(meshProgram_, "uAmbient"), 1, glm::value_ptr(glm::vec3(s.ambientLight)));
    glUniform1i(U(meshProgram_, "uFog"), s.fog ? 1 : 0);
    glUniform3fv(U(meshProgram_, "uFogColor"), 1, glm::value_ptr(glm::vec3(s.fogColor)));
    glUniform2f(U(meshProgram_, "uFogRange"), s.fogStartDistance, s.fogEndDistance);
    glActiveTexture(GL_TEXTURE0);
    const GLint model = U(meshProgram_, "uModel"), normal = U(meshProgram_, "uNormalMatrix"),
                color = U(meshProgram_, "uColor"), lit = U(meshProgram_, "uLit"), uv = U(meshProgram_, "uUvTransform");
    const GLint textured = U(meshProgram_, "uTextured");
    // No material means lit, untextured and an identity uv transform. A shader name other than
    // "Lit" draws unlit.
    const auto useMaterial = [&](const Material* m) {
        glUniform1i(lit, !m || m->shader == "Lit" ? 1 : 0);
        if (m) {
            glUniform4f(uv, m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
        } else {
            glUniform4f(uv, 1, 1, 0, 0);
        }
        glUniform1i(textured, Bind(m ? m->mainTexture : nullptr) != whiteTexture_ ? 1 : 0);
    };
    const auto drawSingle = [&](const DrawItem& d) {
        const GpuMesh& g = Upload(d.mesh);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
        // Normals need the inverse transpose so that they stay perpendicular under uneven scale.
        // Stretching x by 2 multiplies a normal's x by 0.5; the model matrix itself would tilt it
        // the wrong way.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(color, 1, glm::value_ptr(d.color));
        useMaterial(d.material);
        // Bound only now because Upload may have left no vertex array bound.
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    if (!batcher) {
        for (const DrawItem& d : frame.opaque) drawSingle(d);
        return;
    }
    for (std::uint32_t i : batcher->singles()) drawSingle(frame.opaque[i]);
    // Merged batches are already in world space, their colours in the vertices.
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform4f(color, 1, 1, 1, 1);
    for (const DrawBatch* batch : batcher->batches()) {
        const GpuBatch& g = Upload(*batch);
        useMaterial(batch->material);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

// Draws particles and camera-facing meshes with blending, in list order, so the order of the list
// decides what covers what. It sets neither the view-projection nor the depth test: DrawOpaque
// must have run with the same frame just before, even if that frame has no opaque items.
void GlRenderer::DrawBillboards(const RenderFrame& frame) {
    if (frame.billboards.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by nearer meshes where depth testing is on, but don't write
    // depth, so one transparent quad can't cut a hole in another behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(meshProgram_);
    glUniform1i(U(meshProgram_, "uLit"), 0);
    glUniform4f(U(meshProgram_, "uUvTransform"), 1, 1, 0, 0);
    const GLint model = U(meshProgram_, "uModel"), color = U(meshProgram_, "uColor"),
                normal = U(meshProgram_, "uNormalMatrix"), textured = U(meshProgram_, "uTextured");
    const glm::vec3 forward = glm::cross(frame.cameraRight, frame.cameraUp);
    glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    // Uploading comes before the loop because it unbinds the vertex array, and each particle item
    // below is a range of this one upload.
    UploadParticles(frame);
    glActiveTexture(GL_TEXTURE0);
    for (const BillboardItem& b : frame.billboards) {
        if (b.particleCount > 0) {
            // Vertices are already in world space, facing the camera.
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
            glUniform4fv(color, 1, glm::value_ptr(b.color));
            glUniform1i(textured, Bind(b.texture) != whiteTexture_ ? 1 : 0);
            glBindVertexArray(particleVao_);
            // Six indices per quad, and the start is given in bytes: a run beginning at particle
            // 10 starts at index 60, which is byte 240.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.particleCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstParticle) * 6 *
                                                         sizeof(std::uint32_t)));
            continue;
        }
        const GpuMesh& g = Upload(b.mesh);
        glm::mat4 m(1.0f);
        // The columns are the camera's own axes, so the mesh faces the camera whatever way that
        // turns. Scale applies to width and height only.
        m[0] = glm::vec4(frame.cameraRight * b.scale.x, 0.0f);
        m[1] = glm::vec4(frame.cameraUp * b.scale.y, 0.0f);
        m[2] = glm::vec4(forward, 0.0f);
        m[3] = glm::vec4(b.position, 1.0f);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
        glUniform4fv(color, 1, glm::value_ptr(b.color));
        glUniform1i(textured, Bind(b.texture) != whiteTexture_ ? 1 : 0);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// A hosted object lives in its holder's space: its root's world origin sits at the centre
// of the holder's box, x right, y up, and 1 world unit of the subtree (its root's own scale
// included) is 1 UI unit, so an effect scaled by 100 shows a 1 m particle 100 UI units wide.
// It is drawn with the holder's transform, times the UI content scale into window pixels,
// under an orthographic view (depth flattened, no depth test), clipped to the item's clip
// and faded by its alpha.
void GlRenderer::DrawHosted(const ui::UIDrawItem& item, float scale, int width, int height) {
    const auto* wrapper = dynamic_cast<const ui::GoWrapper*>(item.native);
    GameObject* target = wrapper ? wrapper->target() : nullptr;
    // Other native items, and wrappers with no target, draw nothing here.
    if (!target) return;
    planner_.builder().BuildForSubtree(*target, hostedFrame_);
    if (hostedFrame_.opaque.empty() && hostedFrame_.billboards.empty()) return;
    // Meshes are lit by the scene's light, as if the UI plane stood in the world unturned.
    hostedFrame_.hasLight = plan_.scene.hasLight;
    // These come from plan_, so the planner must have run for this frame; Render plans before it
    // draws the UI.
    hostedFrame_.lightDirection = plan_.scene.lightDirection;
    hostedFrame_.lightColor = plan_.scene.lightColor;
    for (DrawItem& d : hostedFrame_.opaque) d.color.a *= item.alpha;
    for (BillboardItem& b : hostedFrame_.billboards) b.color.a *= item.alpha;

    // world -> holder local: y flipped, z flattened, origin at the box centre.
    glm::mat4 toLocal(1.0f);
    // For a box at 10,20 sized 100 by 40 the origin lands on 60,40, and a point 5 units up lands
    // on 60,35, because UI y grows downwards.
    toLocal[1][1] = -1.0f;
    toLocal[2][2] = 0.0f;
    toLocal[3] = glm::vec4(item.local.x + item.local.width * 0.5f, item.local.y + item.local.height * 0.5f, 0, 1);
    // holder local -> UI root (the 2D affine) -> window pixels.
    const ui::Affine& t = item.transform;
    glm::mat4 toPixels(1.0f);
    // glm matrices are indexed by column, so a and b form the image of the x axis, c and d that of
    // the y axis, and tx and ty the shift.
    toPixels[0] = glm::vec4(t.a * scale, t.b * scale, 0, 0);
    toPixels[1] = glm::vec4(t.c * scale, t.d * scale, 0, 0);
    toPixels[3] = glm::vec4(t.tx * scale, t.ty * scale, 0, 1);
    // window pixels (top-left origin) -> clip space.
    glm::mat4 ortho(1.0f);
    // In an 800 by 600 window pixel 0,0 maps to -1,1 and pixel 800,600 to 1,-1, the negative y
    // scale turning top-down pixels into GL's bottom-up space.
    ortho[0][0] = 2.0f / static_cast<float>(width);
    ortho[1][1] = -2.0f / static_cast<float>(height);
    ortho[3] = glm::vec4(-1.0f, 1.0f, 0.0f, 1.0f);
    hostedFrame_.view = glm::mat4(1.0f);
    hostedFrame_.projection = ortho * toPixels * toLocal;
    // A negative determinant means the transform flips the item, as with a scale of -1,1, which
    // reverses the winding on screen. DrawOpaque must then cull the other side.
    const bool mirrored = t.a * t.d - t.b * t.c < 0;

    // The clip is widened to whole pixels and then limited to the window: edges at 10.3 and 20.2
    // become 10 and 21, so partly covered border pixels are kept.
    const float cx0 = std::max(0.0f, std::floor(item.clip.x * scale));
    const float cy0 = std::max(0.0f, std::floor(item.clip.y * scale));
    const float cx1 = std::min(static_cast<float>(width), std::ceil((item.clip.x + item.clip.width) * scale));
    const float cy1 = std::min(static_cast<float>(height), std::ceil((item.clip.y + item.clip.height) * scale));
    // Nothing visible is left, and leaving here also keeps a negative width or height from
    // reaching glScissor, which rejects them.
    if (cx1 <= cx0 || cy1 <= cy0) return;
    glEnable(GL_SCISSOR_TEST);
    // The scissor box is measured from the bottom left. In a window 600 high, a clip from 100 to
    // 300 below the top starts at 300 and is 200 high.
    glScissor(static_cast<int>(cx0), height - static_cast<int>(cy1), static_cast<int>(cx1 - cx0),
              static_cast<int>(cy1 - cy0));
    DrawOpaque(hostedFrame_, true, mirrored);
    glDisable(GL_DEPTH_TEST);
    DrawBillboards(hostedFrame_);
    glDisable(GL_CULL_FACE);
    // Left on, the scissor would also limit later drawing, including the next frame's clear and
    // the blit to the window.
    glDisable(GL_SCISSOR_TEST);
}

// Writes the window's back buffer to captureFile_ as a PNG. Render calls it after the UI is drawn
// and before the swap, since the back buffer's contents are undefined once swapped.
void GlRenderer::Capture(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom. Alpha is forced opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 is read from GL row 2, row 1 from row 1 and row 2 from
        // row 0.
        std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    lastCaptureOk_ = stbi_write_png(captureFile_.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
    if (lastCaptureOk_) Log::Infof("screenshot written to {} ({}x{})", captureFile_, width, height);
    else Log::Errorf("screenshot: cannot write {}", captureFile_);
    // Cleared on failure too, so one request gives one attempt. A name left here would make Render
    // redraw and capture every frame.
    captureFile_.clear();
}

// Frees the GPU copies of meshes and textures that no longer exist on the CPU side. Batch buffers
// are left alone, as their slots are reused.
void GlRenderer::DropUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the following entry, so the loop must not advance again after it.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Hashes what the visible UI depends on, so equal values let Render keep the window as it is. A
// new drawing property on UIDrawItem has to be added here, or changing it alone won't cause a
// redraw.
std::uint64_t GlRenderer::UiSignature(float scale, int width, int height, bool& live) const {
    SignatureHasher h;
    h.Value(scale);
    h.Value(width);
    h.Value(height);
    // Whether the scene shows is part of the UI's hash, so covering or uncovering it never looks
    // like an unchanged frame.
    h.Value(plan_.drawScene);
    live = false;
    // Only the items that show: what changes under a cover changes nothing on screen.
    for (std::size_t i = plan_.firstUiItem; i < plan_.ui.size(); ++i) {
        const ui::UIDrawItem& item = plan_.ui[i];
        // A hosted object can move without its item changing, and its contents aren't hashed, so
        // live tells Render to redraw regardless of the signature.
        if (item.native) live = true;
        h.Value(item.kind);
        h.Value(item.transform);
        h.Value(item.local);
        h.Value(item.clip);
        h.Value(item.alpha);
        h.Value(item.grayed);
        h.Value(item.color);
        h.Value(item.lineColor);
        h.Value(item.lineSize);
        h.Value(item.cornerRadius);
        // The count goes in ahead of the raw points, so an empty list and lists of different
        // lengths hash differently from the start.
        h.Value(item.points.size());
        if (!item.points.empty()) h.Bytes(item.points.data(), item.points.size() * sizeof(item.points[0]));
        h.Text(item.texture);
        h.Value(item.source);
        h.Value(item.hasScale9);
        h.Value(item.scale9);
        h.Value(item.fillMethod);
        h.Value(item.fillOrigin);
        h.Value(item.fillClockwise);
        h.Value(item.fillAmount);
        h.Text(item.material);
        h.Text(item.text);
        h.Text(item.font);
        h.Value(item.fontSize);
        const bool style[5] = {item.bold, item.italic, item.underline, item.rightToLeft, item.native != nullptr};
        h.Value(style);
        h.Value(item.strokeColor);
        h.Value(item.strokeSize);
    }
    return h.value();
}

// Produces one frame, or returns early when the window already shows the right picture. The stored
// signatures describe what was last drawn, so they are updated only on the paths that draw.
void GlRenderer::Render() {
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    // A window with no drawable area has nothing to show, and a size of 0 would break the
    // divisions by width and height further on.
    if (width <= 0 || height <= 0) return;
    const float scale = Quality::resolutionScale();
    // The scene is rendered at the quality scale: 1001 pixels at 0.75 become 751. The lower limit
    // of 1 keeps the target valid at tiny sizes.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    EnsureTarget(w, h);
    // The sweep runs on frames 300, 600 and so on, before this frame's uploads. Skipped frames
    // count too, so unused memory is also freed while the picture stands still.
    if (++frames_ % 300 == 0) DropUnused();

    planner_.Plan(width, height, plan_);
    bool liveUi = false;
    const std::uint64_t uiSignature = UiSignature(plan_.uiScale, width, height, liveUi);
    // TakeRedraw stands first so that it is called every frame; behind another true condition it
    // would be passed over and its request left for later.
    const bool redraw = window_.TakeRedraw() || !drawn_ || !captureFile_.empty() || liveUi;
    if (plan_.drawScene) {
        const std::uint64_t sceneSignature = SceneSignature(plan_.scene, w, h);
        // A requested redraw doesn't enter here: the window may have lost its picture, but the
        // offscreen target still holds the scene and can be copied again.
        const bool sceneKept = drawn_ && sceneSignature == sceneSignature_;
        // The same draw list gives the same plan: an unchanged list never follows a covered frame here.
        if (sceneKept && uiSignature == uiSignature_ && !redraw) {
            // Nothing new to show: the window keeps the picture it has.
            ++skippedFrames_;
            return;
        }
        if (sceneKept) {
            // Only the UI or the window needs refreshing, so the 3D passes are saved and the
            // stored picture goes under the new UI.
            ++keptScenes_;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glViewport(0, 0, w, h);
            ClearTarget();
            // The batches must be built before DrawOpaque reads them. The sky then fills what the
            // meshes left open, and the blended billboards come last because they need both behind
            // them.
            batcher_.Build(plan_.scene.opaque);
            DrawOpaque(plan_.scene, false, false, &batcher_);
            DrawSky();
            DrawBillboards(plan_.scene);
            // Counts planned items, not GL draw calls, which merging can make fewer. A kept scene
            // leaves the number as it was.
            lastDrawCount_ = plan_.scene.opaque.size() + plan_.scene.billboards.size();
            sceneSignature_ = sceneSignature;
        }
        // Stretch the scaled frame to the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // The UI, and the native objects drawn from within it, must go to the window and not into
        // the target that is kept for later frames.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // The UI hides the whole window under opaque colour: no 3D pass and no stretch. The
        // offscreen target keeps the last scene drawn (and its signature), for when the UI
        // uncovers it.
        if (drawn_ && uiSignature == uiSignature_ && !redraw) {
            ++skippedFrames_;
            return;
        }
        ++coveredFrames_;
        lastDrawCount_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The UI last, over the 3D scene and its billboards, at window resolution.
    ui_->Draw(plan_.ui, plan_.firstUiItem, plan_.uiScale, width, height);
    if (!captureFile_.empty()) Capture(width, height);
    window_.SwapBuffers();
    // Set only after a picture has reached the window; until then the skip tests fail and the
    // first frame is drawn whatever its signatures are.
    drawn_ = true;
    uiSignature_ = uiSignature;
}

}  // namespace engine
