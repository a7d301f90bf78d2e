/*
 * Opens the SDL window together with a GL context and keeps the two in step until the window
 * closes. Opening walks a short table of context kinds in order of preference and keeps the first
 * one the driver accepts; the window remembers that entry, so a context lost later is made again
 * as the same kind. A successful open leaves the context current, and the Window then owns the SDL
 * window, the context and one start of SDL's video subsystem, which its destructor gives back.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <iterator>

namespace engine {
namespace {

struct ContextKind {
    int profile;
    int major;
    int minor;
    bool gles;
    const char* name;
};

// In order of preference. A Window stores its index into this table, and contextLost uses it to
// ask for the same kind again.
const ContextKind kKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
};

// SDL's GL attributes are global state read when a window or context is created, so this must run
// before either call. The reset drops whatever an earlier attempt left behind.
void askFor(const ContextKind& k) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);   // the scene draws into its own framebuffer
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(fmt::format("Cannot start SDL video: {}", SDL_GetError()));
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    for (int kind = 0; kind < static_cast<int>(std::size(kKinds)); ++kind) {
        const ContextKind& k = kKinds[kind];
        if (k.gles && !options.allowGles) continue;
        askFor(k);
        // A new window for each kind, because SDL wants the GL attributes set before the window
        // they apply to is created.
        SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height, flags);
        if (!w) {
            Log::error(fmt::format("Cannot open the window: {}", SDL_GetError()));
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        // The driver refused this kind: its window goes too, and the next entry gets a fresh one.
        if (!ctx) {
            SDL_DestroyWindow(w);
            continue;
        }
        SDL_GL_MakeCurrent(w, ctx);
        SDL_GL_SetSwapInterval(0);   // the frame loop paces itself; under Xvfb this may fail harmlessly
        Log::info(fmt::format("Graphics: {} ({})", k.name, reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
        return std::unique_ptr<Window>(new Window(w, ctx, k.gles, kind));
    }
    Log::error(fmt::format("No OpenGL ES 3.0 or OpenGL 3.3 context: {}", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Window::~Window() {
    // In reverse order of creation: the context was made for the window, and both need the video
    // subsystem.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::setFullScreen(bool fullScreen) {
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::error(fmt::format("Cannot change full screen: {}", SDL_GetError()));
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

bool Window::contextLost() {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    // Also the way out once making a context has failed: context_ is then null, and so is the
    // current one, so the error is not logged again each call.
    if (current == context_) return false;
    if (!current) {
        askFor(kKinds[kind_]);
        current = SDL_GL_CreateContext(window_);
        if (!current) {
            Log::error(fmt::format("Cannot make the GL context again: {}", SDL_GetError()));
            context_ = nullptr; // said once; nothing is drawn from here on
            return false;
        }
    }
    SDL_GL_MakeCurrent(window_, current);
    // The swap interval belongs to the context, so a new one needs it set again.
    SDL_GL_SetSwapInterval(0);
    context_ = current; // the old one is gone with the objects made in it
    return true;
}

} // namespace engine
