#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace np {

class Texture;

// A picture a camera renders into instead of the screen (the selfie): colour plus a 32-bit
// depth buffer, no mipmaps. After each render the renderer reads the picture back to the
// CPU as RGB8, so game code can turn it into an interface picture. Put it in
// Camera::targetTexture and call Camera::Render(); enabled cameras with a target also render
// into it every frame.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 32);

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

    // The last rendered picture, rows from the top, 3 bytes per texel; empty until rendered.
    const std::vector<std::uint8_t>& rgbPixels() const { return rgb_; }
    std::uint64_t renderCount() const { return renderCount_; }
    // The last rendered picture as a texture (alpha 255, clamped, no mipmaps); a clear
    // texture of the right size before the first render.
    std::shared_ptr<Texture> ToTexture(const std::string& name) const;

    // The renderer's GPU copy is keyed by this token: it lives as long as the render texture.
    std::weak_ptr<const bool> LifeToken() const { return alive_; }
    // Called by the renderer after reading the picture back.
    void StorePixels(std::vector<std::uint8_t> rgb);

private:
    int width_;
    int height_;
    int depthBits_;
    std::vector<std::uint8_t> rgb_;
    std::uint64_t renderCount_ = 0;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace np
