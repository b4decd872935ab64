#include "app/frame_presenter.h"

#include <filesystem>
#include <system_error>

#include "platform/engine.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/png_writer.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace App {

std::unique_ptr<FramePresenter> FramePresenter::OpenWindow(const Options& options, std::string* error) {
    return Open(options, false, error);
}

std::unique_ptr<FramePresenter> FramePresenter::OpenOffscreen(const Options& options, std::string* error) {
    return Open(options, true, error);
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
    presenter->renderer_ = np::Renderer::Create(error);
    if (!presenter->renderer_) return nullptr;
    presenter->renderer_->settings().renderScale = options.renderScale;
    return presenter;
}

FramePresenter::~FramePresenter() {
    // The renderer's GL objects go while the window's context is still current.
    renderer_.reset();
    window_.reset();
}

glm::ivec2 FramePresenter::size() const { return window_->drawableSize(); }

void FramePresenter::Render(np::Engine& engine) {
    // The interface layer hands over its quads once; the list lives as long as the layer.
    if (np::UiSystem* ui = np::UiSystem::Find(engine); ui && overlay_ != &ui->drawList()) {
        if (overlay_) renderer_->RemoveOverlay(*static_cast<const np::DrawList2D*>(overlay_));
        renderer_->AddOverlay(ui->drawList());
        overlay_ = &ui->drawList();
    }
    renderer_->RenderFrame(engine);
}

bool FramePresenter::WriteShot(const std::string& path, std::string* error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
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

void FramePresenter::Present() { window_->Swap(); }

std::string FramePresenter::ShotPath(const Options& options, const std::string& file) {
    const std::filesystem::path p(file);
    if (p.is_absolute() || options.screenshotDir.empty()) return file;
    return (std::filesystem::path(options.screenshotDir) / p).string();
}

}  // namespace App
