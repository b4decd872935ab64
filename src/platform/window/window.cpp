#include "platform/window/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/gl/gl_api.h"

namespace np {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The finger that acts as the primary pointer, if one is down.
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    bool mouseDown = false;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL video stays initialised, and the GL driver loaded (see Open).
    }

    glm::ivec2 drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // Window points (origin top left) to drawable pixels (origin bottom left).
    glm::vec2 ToPixels(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const glm::ivec2 d = drawable();
        const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy};
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    if (config.offscreen) {
        // The offscreen driver is only ever used when asked for by name.
        SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (!config.shaderCacheDir.empty() && !std::getenv("MESA_SHADER_CACHE_DIR")) {
        // The driver makes only the last folder of the path, so a first run (no data folder
        // yet) would compile every shader again on every start.
        std::error_code ignored;
        std::filesystem::create_directories(config.shaderCacheDir, ignored);
        setenv("MESA_SHADER_CACHE_DIR", config.shaderCacheDir.c_str(), 0);
    }
    if (!config.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // Asking SDL would make it probe (and print about) every display system it knows.
        *error = "no display server: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool driverOffscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (driverOffscreen != config.offscreen) {
        *error = config.offscreen ? std::string("the offscreen video driver is not available (SDL chose ") +
                                        (driver ? driver : "none") + ")"
                                  : std::string("no display server (SDL found only its \"") +
                                        (driver ? driver : "none") + "\" driver)";
        return nullptr;
    }
    // Loaded once and kept: SDL would unload the GL driver with the last window, and a driver
    // unloaded before exit leaves its allocations unaccounted for (and some do not survive
    // being loaded again in the same process).
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) {
        *error = std::string("no OpenGL library (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable && !config.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
    if (!impl->window) {
        *error = std::string("cannot open a ") + std::to_string(config.width) + "x" + std::to_string(config.height) +
                 " window (SDL: " + SDL_GetError() + ")";
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        *error = std::string("no OpenGL 3.3 core context (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (config.vsync) SDL_GL_SetSwapInterval(1);
    const bool offscreen = config.offscreen;
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    window->offscreen_ = offscreen;
    return window;
}

glm::ivec2 Window::drawableSize() const { return impl_->drawable(); }

std::string Window::glDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

bool Window::PumpEvents(Engine& engine, PointerInput& pointer) {
    Impl& d = *impl_;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    engine.viewport().SetSize(d.drawable());
                    // Pixels count from the bottom edge, which has moved: the mouse, held or
                    // not, is where it is in the resized window.
                    if (!d.fingerDown) {
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        pointer.ReportPosition(d.ToPixels(x, y));
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    engine.NotifyApplicationFocus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    engine.NotifyApplicationFocus(false);
                }
                break;
            // The mouse events SDL makes up from touches are skipped: the touches come too.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && !d.fingerDown) {
                    pointer.ReportPosition(d.ToPixels(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !d.fingerDown) {
                    d.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                    pointer.ReportPosition(d.ToPixels(e.button.x, e.button.y));
                    pointer.ReportPressed(d.mouseDown);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || d.mouseDown) break;
                // The first finger down is the primary pointer until it lifts.
                if (e.type == SDL_FINGERDOWN && !d.fingerDown) {
                    d.fingerDown = true;
                    d.finger = e.tfinger.fingerId;
                }
                if (!d.fingerDown || e.tfinger.fingerId != d.finger) break;
                const glm::ivec2 size = d.drawable();
                pointer.ReportPosition({e.tfinger.x * static_cast<float>(size.x),
                                        (1.0f - e.tfinger.y) * static_cast<float>(size.y)});
                if (e.type == SDL_FINGERDOWN) pointer.ReportPressed(true);
                if (e.type == SDL_FINGERUP) {
                    pointer.ReportPressed(false);
                    d.fingerDown = false;
                }
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::KeepAnswering() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MULTIGESTURE);
    SDL_Event quit;
    return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) <= 0;
}

}  // namespace np
