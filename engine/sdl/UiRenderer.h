#pragma once
// UiRenderer: draws the UI draw list over the finished 3D frame, in window pixels. Items
// become triangles (UiGeometry) in one vertex buffer reused frame to frame, drawn in
// batches that share a texture and a clip rectangle (scissor). Sprites come from the
// engine's texture resources; text runs are rasterised by SDL2_ttf into one texture per
// (text, font, pixel size, style), kept while they are drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sdl/UiGeometry.h"
#include "engine/ui/BidiRuns.h"
#include "engine/ui/UIDrawList.h"

struct SDL_Surface;

namespace engine {

class Texture;
class TtfFonts;

class UiRenderer {
public:
    // Uploads a texture (once per version) and returns its GL name; null gives white.
    using TextureBinder = std::function<unsigned(const std::shared_ptr<const Texture>&)>;

    // Draws a NativeObject item (a hosted 3D object) at its place in the painter's order,
    // given the UI scale and the framebuffer size in pixels. UI GL state is set again after.
    using NativeDrawer = std::function<void(const ui::UIDrawItem& item, float scale, int width, int height)>;

    explicit UiRenderer(std::shared_ptr<TtfFonts> fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `program` is linked from the UI shaders; `bind` resolves sprite textures.
    void Init(unsigned program, TextureBinder bind);
    // Without a drawer NativeObject items are skipped.
    void SetNativeDrawer(NativeDrawer draw) { drawNative_ = std::move(draw); }

    // Draws `items` from index `from` on (UI root coordinates, times `scale` for pixels)
    // into the bound framebuffer of `width` x `height` pixels.
    void Draw(const std::vector<ui::UIDrawItem>& items, std::size_t from, float scale, int width, int height);

    std::size_t lastBatchCount() const { return batches_.size(); }
    std::size_t lastVertexCount() const { return geometry_.vertices().size(); }

private:
    struct Scissor {
        int x = 0, y = 0, width = 0, height = 0;  // GL window pixels, bottom-left origin
        friend bool operator==(const Scissor&, const Scissor&) = default;
    };
    struct Batch {
        unsigned texture = 0;
        Scissor scissor;
        std::size_t first = 0, count = 0;  // vertices
        const ui::UIDrawItem* native = nullptr;  // set: no vertices, draw this hosted object
    };
    struct TextTexture {
        std::string text, font;  // what it shows, to tell hash collisions apart
        unsigned id = 0;         // 0: nothing to draw (empty text, no font)
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct SpriteTexture {
        std::string path;
        std::shared_ptr<const Texture> texture;
    };

    // Closes the vertices added since `first` into a batch with `texture` and `scissor`.
    void Commit(std::size_t first, unsigned texture, const Scissor& scissor);
    const SpriteTexture& Sprite(const std::string& path);
    // The text's texture at `pixelSize`, with an outline of `outline` pixels when > 0.
    const TextTexture& Text(const ui::UIDrawItem& item, int pixelSize, int outline);
    // The text of `item` rasterised in white (RGBA), right-to-left lines run by run; null
    // when nothing can be drawn. The caller frees it.
    SDL_Surface* RenderLine(const ui::UIDrawItem& item, int pixelSize, int outline);
    // One run in one direction; `ascent` (if given) gets its font's ascent, pixels.
    SDL_Surface* RenderRun(const ui::UIDrawItem& item, std::string_view text, bool rightToLeft, int pixelSize,
                           int outline, int* ascent);
    void AddText(const ui::UIDrawItem& item, float scale, float alpha, const Scissor& scissor);
    void DropUnusedText();
    // Sets the GL state the UI batches are drawn with.
    void BeginUiState(int width, int height);

    std::shared_ptr<TtfFonts> fonts_;
    TextureBinder bind_;
    NativeDrawer drawNative_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int screenUniform_ = -1;
    std::size_t vboCapacity_ = 0;  // vertices
    UiGeometry geometry_;
    std::vector<Batch> batches_;
    std::unordered_map<std::uint64_t, TextTexture> texts_;
    std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
    std::vector<ui::BidiRun> runs_;              // reused while rasterising right-to-left lines
    std::vector<SDL_Surface*> runSurfaces_;
    std::vector<int> runAscents_;
    std::string scratch_;                        // null-terminated run text
    std::uint64_t frame_ = 0;
};

}  // namespace engine
