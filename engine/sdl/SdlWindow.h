#pragma once
// SdlWindow: the game's window and its OpenGL context (3.3 core through libepoxy), and the
// one place SDL events are read. Window events become the engine's lifecycle calls
// (minimise/restore -> pause, focus, close -> quit); every event is also handed to the
// listeners (the SDL input and device parts hang there).
#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

class SdlWindow {
public:
    struct Options {
        int width = 540;            // pixels; portrait 9:16 by default
        int height = 960;
        std::string title = "rollgame";
        bool hidden = false;        // no window on screen (screenshots, benchmarks)
        bool glEs = false;          // an OpenGL ES 3.0 context (a phone's) instead of desktop 3.3 core
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and its GL context; false with the reason in `problem` when there is
    // no display or no usable OpenGL 3.3 core (or ES 3.0 when asked; the caller falls back
    // to a headless run).
    bool Open(const Options& options, std::string& problem);
    bool isOpen() const { return window_ != nullptr; }

    // Reads every pending SDL event: lifecycle events are queued on `engine`, and each event
    // goes to the listeners in the order they were added.
    void PollEvents(Engine& engine);
    using EventListener = std::function<void(const SDL_Event&)>;
    // Returns an id for RemoveEventListener (a listener that dies before the window).
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Drawable size in pixels (may differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void SwapBuffers();
    // The context is OpenGL ES (shaders take the ES version header, desktop-only calls are left out).
    bool isGlEs() const { return glEs_; }
    // True once after the window's contents were lost or its size changed (an expose or a
    // resize event): the next frame must be drawn again in full.
    bool TakeRedraw() {
        const bool redraw = redraw_;
        redraw_ = false;
        return redraw;
    }
    SDL_Window* handle() const { return window_; }
    // "OpenGL 4.5 (Mesa llvmpipe ...)", for the start-up line.
    std::string DescribeGl() const;

    // The platform's per-user data folder for the game (SDL_GetPrefPath), or "" when
    // there is none.
    static std::string UserDataFolder();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool minimised_ = false;
    bool redraw_ = true;
    bool glEs_ = false;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
