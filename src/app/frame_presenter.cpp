/*
 * Opens a window or offscreen surface with its renderer, compiles the shaders, draws frames and
 * saves them as PNG files. Both ways of opening go through Open, which makes the window first and
 * the renderer after it. In a window the loading picture lives until WarmUp drops it, and its
 * absence tells Present that frames of play have begun. The times noted along the way feed
 * StartupSummary.
 */
#include "app/frame_presenter.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/engine.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/loading_screen.h"
#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace App {

std::unique_ptr<FramePresenter> FramePresenter::OpenWindow(const Options& options, std::string* error) {
    return Open(options, false, error);
}

// WarmUp's result can be ignored here: with no loading picture it does not ask the window whether
// it was closed, and it returns true.
std::unique_ptr<FramePresenter> FramePresenter::OpenOffscreen(const Options& options, std::string* error) {
    std::unique_ptr<FramePresenter> presenter = Open(options, true, error);
    // Pictures are taken headless when asked for: compiled beforehand like the window's, so
    // the frames of play are the same.
    if (presenter) presenter->WarmUp(0.0f);
    return presenter;
}

std::unique_ptr<FramePresenter> FramePresenter::Open(const Options& options, bool offscreen, std::string* error) {
    np::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.offscreen = offscreen;
    if (!options.dataDir.empty()) config.shaderCacheDir = (std::filesystem::path(options.dataDir) / "shader-cache").string();
    std::unique_ptr<FramePresenter> presenter(new FramePresenter());
    presenter->window_ = np::Window::Open(config, error);
    if (!presenter->window_) return nullptr;
    if (!offscreen) {
        // Something to look at before anything else is built.
        presenter->windowOpened_ = Clock::now();
        std::string why;
        // A missing loading picture does not stop the start. It is reported on stderr, and
        // ShowLoading then returns at once.
        presenter->loading_ = np::LoadingScreen::Create(&why);
        if (!presenter->loading_) std::cerr << "nail-parlour: no loading picture: " << why << "\n";
        presenter->ShowLoading(0.0f);
    }
    presenter->renderer_ = np::Renderer::Create(error);
    if (!presenter->renderer_) return nullptr;
    presenter->renderer_->settings().renderScale = options.renderScale;
    return presenter;
}

// Also runs for a half-built presenter that Open gives up on, so these pointers may be null.
FramePresenter::~FramePresenter() {
    // The renderer's GL objects go while the window's context is still current.
    loading_.reset();
    renderer_.reset();
    window_.reset();
}

glm::ivec2 FramePresenter::size() const { return window_->drawableSize(); }

void FramePresenter::Render(np::Engine& engine) {
    // The interface layer hands over its quads once; the list lives as long as the layer.
    if (np::UiSystem* ui = np::UiSystem::Find(engine); ui && overlay_ != &ui->drawList()) {
        if (overlay_) renderer_->RemoveOverlay(*static_cast<const np::DrawList2D*>(overlay_));
        renderer_->AddOverlay(ui->drawList());
        // Remembering the address lets later frames skip this block until an interface layer with
        // another list turns up.
        overlay_ = &ui->drawList();
    }
    renderer_->RenderFrame(engine);
}

bool FramePresenter::WriteShot(const std::string& path, std::string* error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, and there is nothing to create. A folder that already
    // exists is no error; error must not be null when creation fails.
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            *error = "screenshot " + path + ": folder " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    return np::WritePng(path, *renderer_->Capture(path), error);
}

void FramePresenter::Finish() { renderer_->Finish(); }

void FramePresenter::Present() {
    window_->Swap();
    // Counts the first swap after the loading picture is gone. Offscreen, windowOpened_ stays
    // unset and nothing is noted.
    if (!loading_ && windowOpened_ && !firstPlayFrame_) firstPlayFrame_ = Clock::now();
}

void FramePresenter::ShowLoading(float progress) {
    if (!loading_) return;
    loading_->Draw(size(), progress);
    window_->Swap();
    lastLoadingShown_ = Clock::now();
    if (!firstPicture_) firstPicture_ = lastLoadingShown_;
}

bool FramePresenter::WarmUp(float fromProgress) {
    const int steps = renderer_->BeginWarmUp(size());
    // About thirty pictures a second: enough for the bar to move smoothly, few enough to cost
    // nothing next to the compiling.
    const auto every = std::chrono::milliseconds(33);
    bool open = true;
    for (int step = 0; step < steps; ++step) {
        renderer_->WarmUpStep(step);
        // Limits both the drawing and the answering of window events to once in 33 ms, however
        // short the steps are.
        if (!loading_ || Clock::now() - lastLoadingShown_ < every) continue;
        if (!window_->KeepAnswering()) {
            open = false;
            break;
        }
        // Starting from 0.4 with 50 steps, step 24 shows 0.4 + 0.6 * 25 / 50 = 0.7.
        ShowLoading(fromProgress + (1.0f - fromProgress) * static_cast<float>(step + 1) / static_cast<float>(steps));
    }
    // Reached after a closed window too, so each BeginWarmUp gets its EndWarmUp.
    renderer_->EndWarmUp();
    if (open && loading_) ShowLoading(1.0f);
    loading_.reset();
    return open;
}

bool FramePresenter::CompileShaders(const Options& options, std::string* error) {
    std::unique_ptr<FramePresenter> presenter = Open(options, true, error);
    if (!presenter) return false;
    np::Renderer& renderer = *presenter->renderer_;
    // Ten steps run from 9 down to 0. With none, the loop starts at -1 and does nothing.
    for (int step = renderer.BeginWarmUp(presenter->size()) - 1; step >= 0; --step) renderer.WarmUpStep(step);
    renderer.EndWarmUp();
    presenter->Finish();
    return true;
}

FramePresenter::Clock::time_point FramePresenter::ProgramStart() {
    // Set by the first call and kept; the static below makes that call before main.
    static const Clock::time_point start = Clock::now();
    return start;
}

// Taken when the program's statics are made, before main.
[[maybe_unused]] static const FramePresenter::Clock::time_point kTakeStart = FramePresenter::ProgramStart();

std::string FramePresenter::StartupSummary() const {
    if (!windowOpened_ || !firstPlayFrame_) return {};
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    char line[160];
    std::snprintf(line, sizeof line,
                  "startup: first picture %.3f s, first frame of play %.3f s after the window opened (%.3f s after "
                  "the start)",
                  firstPicture_ ? seconds(*firstPicture_ - *windowOpened_) : -1.0, seconds(*firstPlayFrame_ - *windowOpened_),
                  seconds(*firstPlayFrame_ - ProgramStart()));
    return line;
}

std::string FramePresenter::ShotPath(const Options& options, const std::string& file) {
    const std::filesystem::path p(file);
    // With the folder out, a/b.png becomes out/a/b.png, while an absolute name is left alone.
    if (p.is_absolute() || options.screenshotDir.empty()) return file;
    return (std::filesystem::path(options.screenshotDir) / p).string();
}

}  // namespace App
