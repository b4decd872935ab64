/*
 * Keeps the CPU copy of a rendered picture: StorePixels takes over each RGB8 read-back, and
 * ToTexture expands the latest one into a new, independent RGBA texture.
 */
#include "platform/render/render_texture.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/texture.h"

namespace np {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {
    // Tests the arguments, since the members are already raised to at least 1: 0x5 is logged and
    // becomes 1x5.
    if (width < 1 || height < 1) {
        Log::Error("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is empty; made " + std::to_string(width_) + "x" + std::to_string(height_));
    }
}

void RenderTexture::StorePixels(std::vector<std::uint8_t> rgb) {
    rgb_ = std::move(rgb);
    ++renderCount_;
}

std::shared_ptr<Texture> RenderTexture::ToTexture(const std::string& name) const {
    auto texture = std::make_shared<Texture>(name, width_, height_);
    texture->wrap = Texture::Wrap::Clamp;
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Nothing checks the size on storing, so a buffer that is empty or of another length is
    // skipped here; 2x2 needs exactly 12 bytes.
    if (rgb_.size() == texels * 3) {
        std::uint8_t* out = texture->mutablePixels();
        for (size_t i = 0; i < texels; ++i) {
            out[i * 4 + 0] = rgb_[i * 3 + 0];
            out[i * 4 + 1] = rgb_[i * 3 + 1];
            out[i * 4 + 2] = rgb_[i * 3 + 2];
            out[i * 4 + 3] = 255;
        }
        texture->MarkChanged();
    }
    return texture;
}

}  // namespace np
