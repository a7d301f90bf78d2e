#pragma once
// The game window with its GL context: OpenGL ES 3.0 where the driver offers it, else OpenGL 3.3
// core. Shaders are written once; the context kind only changes their version line.
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Roadside";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullScreen = false;
    // False skips OpenGL ES and asks for OpenGL 3.3 core straight away.
    bool allowGles = true;
};

class Window {
public:
    // Null when no window or no suitable context can be made (logged).
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;
    void setFullScreen(bool fullScreen);
    void swap();
    bool isGles() const { return gles_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Whether the GL context went since the last call: another one is current in its place (SDL
    // makes a new one on Android when the old did not survive a pause) or none is, after it was
    // deleted. The window then holds a current context again, that one or one it makes of the
    // same kind, and every GL object made before is gone.
    bool contextLost();

private:
    Window(SDL_Window* w, void* context, bool gles, int kind) : window_(w), context_(context), gles_(gles), kind_(kind) {}
    SDL_Window* window_;
    void* context_;
    bool gles_;
    int kind_; // the entry of the context kinds it was made with
};

} // namespace engine
