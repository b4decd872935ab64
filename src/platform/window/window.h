#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace np {

class Engine;
class PointerInput;

struct WindowConfig {
    std::string title = "Nail Parlour";
    int width = 540;  // window size in screen points; the drawable may have more pixels
    int height = 960;
    // SDL's offscreen video driver: the same GL context and drawing code with no display
    // server at all (Mesa's software rasteriser through EGL). Headless screenshots use it.
    bool offscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Where Mesa keeps compiled shaders between runs, used only when MESA_SHADER_CACHE_DIR is
    // not already set; empty leaves Mesa's default.
    std::string shaderCacheDir;
};

// The game's window (or offscreen surface) with its OpenGL 3.3 core context, current on the
// calling thread while the window lives. Only one window exists at a time.
class Window {
public:
    // Opens the window; null with one line in *error (naming SDL's reason) when there is no
    // display server, no GL 3.3 core context or no memory.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the back buffer (more than the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    bool offscreen() const { return offscreen_; }
    // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string glDescription() const;

    // Handles pending events: every move, press and release of the left mouse button and of
    // the first finger goes to the primary pointer in the order it came (pixels, origin bottom
    // left), size changes become the engine's viewport, focus changes reach the engine's
    // components. False once the player closed the window.
    bool PumpEvents(Engine& engine, PointerInput& pointer);
    // Shows the back buffer (waits for the display's refresh when vsync is on).
    void Swap();
    // While the game is still loading: takes in the display's events so the window answers,
    // and says whether the player has closed it. Presses and moves are dropped (there is
    // nothing to press yet).
    bool KeepAnswering();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool offscreen_ = false;
};

}  // namespace np
