#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/command_line.h"

namespace np {
class Engine;
class Renderer;
class Window;
}  // namespace np

namespace App {

// The picture side of a run: the window (or, headless, an offscreen surface with no display
// server), its renderer and screenshots. Headless runs open one only when a screenshot is
// asked for, so runs without screenshots never touch SDL video or GL.
class FramePresenter {
public:
    // A real window of --size, resizable; null with one line in *error when there is no
    // display server or no GL 3.3 context.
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

    // Where a screenshot goes: relative names into --screenshot DIR when given, else as given
    // (the current folder).
    static std::string ShotPath(const Options& options, const std::string& file);

private:
    FramePresenter() = default;
    static std::unique_ptr<FramePresenter> Open(const Options& options, bool offscreen, std::string* error);

    std::unique_ptr<np::Window> window_;
    std::unique_ptr<np::Renderer> renderer_;
    const void* overlay_ = nullptr;  // the interface draw list handed to the renderer
};

}  // namespace App
