/*
 * Turns a list of UI items into GL draws in two passes. Draw first walks the items in painter's
 * order, appends their triangles to geometry_ and has Commit note which vertices go with which
 * texture and scissor; text and sprite textures are looked up or created on the way. Only then is
 * the vertex buffer filled and are the batches drawn, so texture uploads in the first pass cannot
 * disturb the drawing state. Both caches are keyed by hashes and keep the source strings for
 * comparison, and texts_ is aged by the frame counter. Init has to run, with a current GL context,
 * before items are drawn.
 */
#include "engine/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/sdl/TtfText.h"
#include "engine/ui/BidiRuns.h"

namespace engine {
namespace {

constexpr std::uint64_t kTextKeepFrames = 120;  // a run not drawn this long loses its texture

// Folds `v` into `h` in a way that depends on order, so size 20 with outline 2 and size 2 with
// outline 20 normally give different keys.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }

}  // namespace

UiRenderer::UiRenderer(std::shared_ptr<TtfFonts> fonts) : fonts_(std::move(fonts)) {}

// Deletes GL names directly, so the context they were made in must still be current here.
UiRenderer::~UiRenderer() {
    for (auto& [key, t] : texts_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void UiRenderer::Init(unsigned program, TextureBinder bind) {
    program_ = program;
    bind_ = std::move(bind);
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    // The attribute pointers remember the buffer bound now, together with the vertex array. Draw
    // may therefore resize vbo_'s storage later without describing the layout again, as long as
    // the buffer name stays the same. Locations 0 to 3 must match the program's inputs, and the
    // offsets follow UiVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, gray)));
    glBindVertexArray(0);
}

// Merging needs the new vertices to follow directly on the last batch: after a batch with first 0
// and count 6, a quad from 6 to 12 with the same texture and scissor just raises the count to 12.
// Only the last batch is looked at, since joining an earlier one would change the painter's order.
void UiRenderer::Commit(std::size_t first, unsigned texture, const Scissor& scissor) {
    const std::size_t end = geometry_.vertices().size();
    if (end <= first) return;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (!last.native && last.texture == texture && last.scissor == scissor && last.first + last.count == first) {
            last.count += end - first;
            return;
        }
    }
    batches_.push_back({texture, scissor, first, end - first});
}

// Whatever Load returned is kept, null included, so a path that gave no texture is not loaded
// again each frame. Sprites are not swept by age as text is. If two paths share a hash, the newer
// one takes over the entry.
const UiRenderer::SpriteTexture& UiRenderer::Sprite(const std::string& path) {
    const std::uint64_t key = std::hash<std::string>{}(path);
    auto it = sprites_.find(key);
    if (it != sprites_.end() && it->second.path == path) return it->second;
    SpriteTexture s{path, Resources::Load<Texture>(path)};
    if (it != sprites_.end()) {
        it->second = std::move(s);
        return it->second;
    }
    return sprites_.emplace(key, std::move(s)).first->second;
}

SDL_Surface* UiRenderer::RenderRun(const ui::UIDrawItem& item, std::string_view text, bool rightToLeft,
                                   int pixelSize, int outline, int* ascent) {
    TTF_Font* font = fonts_->Get(item.font, pixelSize, item.bold, item.italic, rightToLeft, text);
    if (!font) return nullptr;
    if (ascent) *ascent = TTF_FontAscent(font);
    // SDL_ttf wants a null-terminated string, while `text` may be a slice from the middle of the
    // item's text.
    scratch_.assign(text);
    const int style = TTF_GetFontStyle(font);
    if (item.underline) TTF_SetFontStyle(font, style | TTF_STYLE_UNDERLINE);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline and style are set on the font object itself, so they are put back before any
    // return; otherwise the next run drawn with this font would inherit them.
    TTF_SetFontOutline(font, 0);
    TTF_SetFontStyle(font, style);
    if (!drawn) {
        Log::Warnf("text: cannot draw '{}' ({})", scratch_, TTF_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order. RenderLine's access to the
    // fourth byte as alpha and the GL_RGBA upload in Text both depend on it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

SDL_Surface* UiRenderer::RenderLine(const ui::UIDrawItem& item, int pixelSize, int outline) {
    if (!item.rightToLeft) return RenderRun(item, item.text, false, pixelSize, outline, nullptr);
    ui::SplitBidiRuns(item.text, runs_);
    // A line with a single run needs no assembly, but takes the run's own direction rather than
    // the item's, as for a line of plain Latin text.
    if (runs_.size() == 1) return RenderRun(item, item.text, runs_[0].rightToLeft, pixelSize, outline, nullptr);
    // Each run shaped in its own direction, then laid from the right edge leftwards; with an
    // outline, neighbours overlap by its width so the outline matches the plain text.
    // Runs may come from different fonts (digits from the Latin one): they share a baseline.
    runSurfaces_.clear();
    runAscents_.clear();
    int width = 2 * outline, ascent = 0;
    for (const ui::BidiRun& run : runs_) {
        int a = 0;
        SDL_Surface* part = RenderRun(item, std::string_view(item.text).substr(run.begin, run.end - run.begin),
                                      run.rightToLeft, pixelSize, outline, &a);
        // A failed run is stored as null with ascent 0, which keeps surfaces and ascents at
        // matching indexes for the loops below.
        runSurfaces_.push_back(part);
        runAscents_.push_back(a);
        if (!part) continue;
        width += part->w - 2 * outline;
        ascent = std::max(ascent, a);
    }
    // Each part is pushed down until its baseline meets the deepest ascent. With ascents 20 and 15
    // the second part starts at row 5, so at 22 rows high it needs a line of 27.
    int height = 0;
    for (std::size_t i = 0; i < runSurfaces_.size(); ++i)
        if (runSurfaces_[i]) height = std::max(height, ascent - runAscents_[i] + runSurfaces_[i]->h);
    SDL_Surface* line = width > 0 && height > 0
                            ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    // Without an outline, runs 20 and 10 pixels wide make a line of 30: the first lands at column
    // 10, the second at column 0.
    int x = width;
    for (std::size_t i = 0; i < runSurfaces_.size(); ++i) {
        SDL_Surface* part = runSurfaces_[i];
        if (!part) continue;
        x -= part->w - 2 * outline;
        const int top = ascent - runAscents_[i];
        if (line) {
            // The text is white: only coverage matters, and overlapping outlines keep the larger.
            const int left = x - outline;
            for (int row = 0; row < part->h && top + row < line->h; ++row) {
                const auto* src = static_cast<const std::uint8_t*>(part->pixels) + row * part->pitch;
                auto* dst = static_cast<std::uint8_t*>(line->pixels) + (top + row) * line->pitch;
                for (int col = 0; col < part->w; ++col) {
                    const int dx = left + col;
                    if (dx < 0 || dx >= line->w) continue;
                    std::uint8_t* d = dst + dx * 4;
                    d[0] = d[1] = d[2] = 255;
                    d[3] = std::max(d[3], src[col * 4 + 3]);
                }
            }
        }
        // Parts are freed even when the line itself could not be created.
        SDL_FreeSurface(part);
    }
    runSurfaces_.clear();
    return line;
}

// The reference returned stays valid while other entries are added, because unordered_map does not
// move its elements on a rehash. AddText relies on this when it holds the fill and then asks for
// the outline.
const UiRenderer::TextTexture& UiRenderer::Text(const ui::UIDrawItem& item, int pixelSize, int outline) {
    std::uint64_t key = std::hash<std::string>{}(item.text);
    key = Mix(key, std::hash<std::string>{}(item.font));
    key = Mix(key, static_cast<std::uint64_t>(pixelSize));
    key = Mix(key, static_cast<std::uint64_t>(outline));
    key = Mix(key, (item.bold ? 1u : 0u) | (item.italic ? 2u : 0u) | (item.underline ? 4u : 0u) |
                       (item.rightToLeft ? 8u : 0u));
    auto it = texts_.find(key);
    if (it != texts_.end() && it->second.text == item.text && it->second.font == item.font) {
        it->second.lastFrame = frame_;
        return it->second;
    }
    TextTexture t;
    t.text = item.text;
    t.font = item.font;
    t.lastFrame = frame_;
    // Empty text or a failed rasterisation leaves id at 0 and is cached like any other result, so
    // it is not tried again on each frame that asks for it.
    SDL_Surface* rgba = item.text.empty() ? nullptr : RenderLine(item, pixelSize, outline);
    if (rgba) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Row length counts pixels and pitch counts bytes, four to a pixel: a pitch of 132 gives
        // 33. It goes back to 0 afterwards because it is global GL state that later uploads would
        // otherwise use.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.width = rgba->w;
        t.height = rgba->h;
        SDL_FreeSurface(rgba);
    }
    if (it != texts_.end()) {
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it->second = std::move(t);
        return it->second;
    }
    return texts_.emplace(key, std::move(t)).first->second;
}

void UiRenderer::AddText(const ui::UIDrawItem& item, float scale, float alpha, const Scissor& scissor) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * scale)));
    // A stroke that would round to nothing still gets one pixel: size 0.2 at scale 1 gives 1.
    const int outline = item.strokeSize > 0 ? std::max(1, static_cast<int>(std::lround(item.strokeSize * scale))) : 0;
    const TextTexture& fill = Text(item, pixelSize, 0);
    if (!fill.id) return;
    // The run's box is one line tall; centre the rasterised line in it.
    const float w = static_cast<float>(fill.width) / scale, h = static_cast<float>(fill.height) / scale;
    const float x = item.local.x, y = item.local.y + (item.local.height - h) * 0.5f;
    if (outline > 0 && item.strokeColor.a > 0) {
        const TextTexture& stroke = Text(item, pixelSize, outline);
        if (stroke.id) {
            const std::size_t first = geometry_.vertices().size();
            // The outlined texture is larger by the outline on each side, so its quad starts that
            // much further up and left. It is added before the fill and so lies under it.
            const float o = static_cast<float>(outline) / scale;
            ui::Color c = item.strokeColor;
            c.a *= alpha;
            geometry_.Quad({x - o, y - o, static_cast<float>(stroke.width) / scale, static_cast<float>(stroke.height) / scale},
                           {0, 0, 1, 1}, c);
            Commit(first, stroke.id, scissor);
        }
    }
    const std::size_t first = geometry_.vertices().size();
    ui::Color c = item.color;
    c.a *= alpha;
    geometry_.Quad({x, y, w, h}, {0, 0, 1, 1}, c);
    Commit(first, fill.id, scissor);
}

void UiRenderer::DropUnusedText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // At frame 240 a run last drawn at 119 goes, while one last drawn at 120 stays until a
        // later sweep.
        if (it->second.lastFrame + kTextKeepFrames < frame_) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Draw(const std::vector<ui::UIDrawItem>& items, std::size_t from, float scale, int width,
                      int height) {
    // Counted and cleared before the early return, so an empty draw reports no batches or vertices
    // instead of those of the frame before.
    ++frame_;
    geometry_.Clear();
    batches_.clear();
    if (from >= items.size() || width <= 0 || height <= 0) return;
    const unsigned white = bind_(nullptr);
    const ui::Affine toPixels{scale, 0, 0, scale, 0, 0};
    for (std::size_t index = from; index < items.size(); ++index) {
        const ui::UIDrawItem& item = items[index];
        if (item.alpha <= 0) continue;
        // The clip in window pixels, flipped for GL's bottom-left origin.
        const float cx0 = std::max(0.0f, std::floor(item.clip.x * scale));
        const float cy0 = std::max(0.0f, std::floor(item.clip.y * scale));
        const float cx1 = std::min(static_cast<float>(width), std::ceil((item.clip.x + item.clip.width) * scale));
        const float cy1 = std::min(static_cast<float>(height), std::ceil((item.clip.y + item.clip.height) * scale));
        if (cx1 <= cx0 || cy1 <= cy0) continue;
        // The edges were rounded outwards so that partly covered pixels are kept. A clip at y 10,
        // 20 high, at scale 1.5 in a window 100 high covers rows 15 to 45 from the top, which
        // gives scissor y 55 and height 30.
        const Scissor scissor{static_cast<int>(cx0), height - static_cast<int>(cy1), static_cast<int>(cx1 - cx0),
                              static_cast<int>(cy1 - cy0)};
        geometry_.Begin(toPixels * item.transform, item.grayed);
        const std::size_t first = geometry_.vertices().size();
        switch (item.kind) {
            case ui::UIDrawKind::Rect:
            case ui::UIDrawKind::RoundRect:
            case ui::UIDrawKind::Ellipse:
            case ui::UIDrawKind::Polygon:
                geometry_.Shape(item, item.alpha);
                // All shapes use the white texture, so neighbouring shapes under the same clip end
                // up in one batch.
                Commit(first, white, scissor);
                break;
            case ui::UIDrawKind::Image: {
                const SpriteTexture& sprite = Sprite(item.texture);
                if (!sprite.texture) break;
                const unsigned id = bind_(sprite.texture);
                geometry_.Image(item, sprite.texture->width(), sprite.texture->height(), item.alpha);
                Commit(first, id, scissor);
                break;
            }
            case ui::UIDrawKind::Text:
                AddText(item, scale, item.alpha, scissor);
                break;
            case ui::UIDrawKind::NativeObject:
                // Ends the batch before it, so what follows is drawn over the object.
                if (drawNative_ && item.native) batches_.push_back({0, scissor, first, 0, &item});
                break;
        }
    }
    // Sweeping before the batches are drawn is fine: text used in this frame carries the current
    // frame number and is kept.
    if (frame_ % kTextKeepFrames == 0) DropUnusedText();

    const auto& vertices = geometry_.vertices();
    if (batches_.empty()) return;
    if (!vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        if (vertices.size() > vboCapacity_) {
            // At least doubling keeps reallocations rare as the UI grows: from 1000, a need for
            // 1200 gives 2000 and a need for 5000 gives 5000.
            vboCapacity_ = std::max(vertices.size(), vboCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(UiVertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                        vertices.data());
    }
    BeginUiState(width, height);
    for (const Batch& b : batches_) {
        if (b.native) {
            drawNative_(*b.native, scale, width, height);
            // The drawer may have changed program, vertex array, blending or viewport, so
            // everything is set again for the batches that follow.
            BeginUiState(width, height);
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glScissor(b.scissor.x, b.scissor.y, b.scissor.width, b.scissor.height);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // glClear obeys both the scissor and the depth mask; left as they are, the next clear would
    // reach only the last clip and leave the depth buffer alone.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void UiRenderer::BeginUiState(int width, int height) {
    glBindVertexArray(vao_);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is blended with factor one so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    // Unit 0 is the one Init assigned to uTexture.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
