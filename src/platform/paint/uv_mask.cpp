/*
 * Builds byte masks of zeros and ones that tell a TexelCounter which texels may count. One builder
 * rasterises a mesh's texture layout through UvTriangle, the other samples a picture's alpha. Both
 * start from an all-zero mask and return it unchanged when their input can't be used, so nothing
 * is then inside. Width and height must be those of the counted texture, because the counter looks
 * masks up by texel index.
 */
#include "platform/paint/uv_mask.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/paint/uv_triangle.h"

namespace np {

std::vector<std::uint8_t> MeshTexelMask(const Mesh& mesh, int width, int height) {
    std::vector<std::uint8_t> mask(
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
    const std::vector<glm::vec2>& uv = mesh.uv();
    if (uv.size() != static_cast<std::size_t>(mesh.vertexCount())) {
        Log::Error("Paint mask: mesh \"" + mesh.name + "\" has " + std::to_string(uv.size()) +
                   " texture coordinates for " + std::to_string(mesh.vertexCount()) + " vertices; mask left empty");
        return mask;
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<std::uint32_t>& tris = mesh.triangles(sub);
        // Stops before an incomplete last triple, so 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (tris[i] >= uv.size() || tris[i + 1] >= uv.size() || tris[i + 2] >= uv.size()) continue;
            const auto t = UvTriangle::Make(uv[tris[i]], uv[tris[i + 1]], uv[tris[i + 2]], width, height);
            if (!t) continue;
            for (int y = t->minY(); y <= t->maxY(); ++y) {
                UvTriangle::RowWalker w = t->WalkRow(t->minX(), y);
                // Make has clipped the box to the texture, so y and x need no bounds check here.
                std::uint8_t* row = &mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
                for (int x = t->minX(); x <= t->maxX(); ++x, w.Step()) {
                    if (w.Inside()) row[x] = 1;
                }
            }
        }
    }
    return mask;
}

std::vector<std::uint8_t> TextureTexelMask(const Texture& picture, int width, int height, float threshold) {
    std::vector<std::uint8_t> mask(
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
    if (picture.width() <= 0 || picture.height() <= 0 || !picture.hasPixels()) {
        Log::Error("Paint mask: mask picture \"" + picture.name() + "\" is " +
                   (picture.hasPixels() ? "empty" : "kept only for drawing") + "; mask left empty");
        return mask;
    }
    const float scaled = threshold * 255.0f;
    // Limits are applied before the cast because converting an out-of-range float to int is
    // undefined. A threshold of 0.5 gives 127.5, cut 127, so alpha 128 is inside; NaN gives 255,
    // which no alpha exceeds.
    const int cut = std::isnan(scaled) ? 255
                    : scaled < -1.0f   ? -1
                    : scaled > 255.0f  ? 255
                                       : static_cast<int>(std::floor(scaled));
    const std::vector<std::uint8_t>& px = picture.pixels();
    for (int y = 0; y < height; ++y) {
        // Widened so the product can't overflow an int. With 4 picture rows and height 8, y = 5
        // reads row 20 / 8 = 2.
        const int sy = static_cast<int>(static_cast<long long>(y) * picture.height() / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * picture.width() / width);
            const int alpha = px[(static_cast<std::size_t>(sy) * picture.width() + sx) * 4 + 3];
            mask[static_cast<std::size_t>(y) * width + x] = alpha > cut ? 1 : 0;
        }
    }
    return mask;
}

int MaskTexelCount(const std::vector<std::uint8_t>& mask) {
    return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t m) { return m != 0; }));
}

}  // namespace np
