#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/command_line.h"

namespace np {
class Engine;
class LoadingScreen;
class Renderer;
class Window;
}  // namespace np

namespace App {

// The picture side of a run: the window (or, headless, an offscreen surface with no display
// server), its renderer and screenshots. Headless runs open one only when a screenshot is
// asked for, so runs without screenshots never touch SDL video or GL.
class FramePresenter {
public:
    // A real window of --size, resizable, showing the loading picture at once; null with one
    // line in *error when there is no display server or no GL 3.3 context.
    static std::unique_ptr<FramePresenter> OpenWindow(const Options& options, std::string* error);
    // An offscreen surface of --size (SDL's offscreen driver on Mesa's software rasteriser).
    static std::unique_ptr<FramePresenter> OpenOffscreen(const Options& options, std::string* error);
    ~FramePresenter();

    np::Window& window() { return *window_; }
    np::Renderer& renderer() { return *renderer_; }
    glm::ivec2 size() const;

    // Draws the engine's scenes and interface into the back buffer; call between the engine's
    // BeginFrame and EndFrame (or after a frame, to draw it again).
    void Render(np::Engine& engine);
    // Writes the back buffer as last rendered to a PNG; false with the file and cause.
    bool WriteShot(const std::string& path, std::string* error);
    // Waits until the rasteriser has finished the frame.
    void Finish();
    // Shows the back buffer.
    void Present();

    // Compiles every shader variant play will use (np::Renderer's warm-up). In a window the
    // loading picture shows meanwhile, its bar going on from `fromProgress` to full; false when
    // the player closed the window meanwhile. Offscreen it runs at once, showing nothing.
    bool WarmUp(float fromProgress);
    // Compiles every shader offscreen, the last warm-up step first, into the driver's shader
    // cache (DATA_DIR/shader-cache): run beside a window's start, the two meet half-way and
    // the window then finds the other half compiled. False with one line in *error.
    static bool CompileShaders(const Options& options, std::string* error);
    // In a window: draws and shows the loading picture with its bar `progress` full.
    void ShowLoading(float progress);
    // "startup: first picture 0.031 s, first frame of play 1.204 s after the window opened
    // (1.352 s after the start)", once a frame of play has been shown in a window.
    std::string StartupSummary() const;

    using Clock = std::chrono::steady_clock;
    // When the program started (the first use of this clock, before main).
    static Clock::time_point ProgramStart();

    // Where a screenshot goes: relative names into --screenshot DIR when given, else as given
    // (the current folder).
    static std::string ShotPath(const Options& options, const std::string& file);

private:
    FramePresenter() = default;
    static std::unique_ptr<FramePresenter> Open(const Options& options, bool offscreen, std::string* error);

    std::unique_ptr<np::Window> window_;
    std::unique_ptr<np::Renderer> renderer_;
    std::unique_ptr<np::LoadingScreen> loading_;  // until the warm-up is done
    Clock::time_point lastLoadingShown_{};
    std::optional<Clock::time_point> windowOpened_, firstPicture_, firstPlayFrame_;
    const void* overlay_ = nullptr;  // the interface draw list handed to the renderer
};

}  // namespace App
