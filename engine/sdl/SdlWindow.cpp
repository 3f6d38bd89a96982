/*
 * Owns SDL's video part, the window and its GL context, and drains SDL's event queue. Open
 * acquires the three in that order and undoes its own steps on failure, so a failed call leaves
 * both pointers null; the destructor releases in reverse. PollEvents turns window changes into
 * calls queued on the engine and a redraw flag, then hands the event to the listeners.
 */
#include "engine/sdl/SdlWindow.h"

#include <string_view>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace engine {

SdlWindow::~SdlWindow() {
    // The context goes before its window, and the video part last. After a failed Open both
    // pointers are null, so the video part it already gave back is not quit a second time.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const Options& options, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = fmt::format("SDL cannot start its video part: {}", SDL_GetError());
        return false;
    }
    // SDL falls back to an invisible "offscreen" video driver when there is no display;
    // a player would see nothing, so that counts as no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        problem = fmt::format("no display (SDL video driver \"{}\")", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    glEs_ = options.glEs;
    // These attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them. The version comes out as ES 3.0 or core 3.3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glEs_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, glEs_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        problem = fmt::format("SDL cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The message is built before the cleanup, since later SDL calls may replace the error
        // text.
        problem = fmt::format("no {} context: {}", glEs_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // The frame pacer caps the rate; vsync would add its own wait on top.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void SdlWindow::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            engine.QueueQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimised and hidden may both arrive for one disappearance. The flag lets
                    // only the first queue a pause and only the first return queue a resume; a
                    // shown event with no earlier pause queues nothing.
                    if (!minimised_) engine.QueuePause(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    redraw_ = true;
                    if (minimised_) engine.QueuePause(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.QueueFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.QueueFocus(false); break;
                default: break;
            }
        }
        // Runs for each event, quit included, after the engine's own calls are queued. A listener
        // must not add or remove listeners from inside its call, as that would change the vector
        // being walked.
        for (auto& entry : listeners_) entry.second(event);
    }
}

int SdlWindow::AddEventListener(EventListener listener) {
    // Ids count up from 1 and are not reused, so removing an old id, or 0, matches nothing.
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SdlWindow::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    // Both sizes stay 0 without a window, so callers must be ready for an empty size.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::DescribeGl() const {
    if (!context_) return "no OpenGL context";
    // Needs the context current on the calling thread, as Open leaves it on its own. glGetString
    // may return null, which is shown as "?".
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("OpenGL {} ({})", version ? version : "?", renderer ? renderer : "?");
}

std::string SdlWindow::UserDataFolder() {
    // SDL allocates this string, so it is copied and then released with SDL_free.
    char* path = SDL_GetPrefPath("rollgame", "rollgame");
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace engine
