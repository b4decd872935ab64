/*
 * Shrinks a rectangle of a texture by averaging blocks of texels. The rectangle is clipped to the
 * picture, widened to whole blocks, and then each block is summed and divided with integer
 * rounding.
 */
#include "platform/render/texture_reduction.h"

#include <algorithm>

namespace np {

// Rounds up so that a partly filled last block still gets a texel: 10 texels at factor 4 give (10
// + 3) / 4 = 3.
int ReducedSide(int texels, int factor) { return factor <= 1 ? texels : (texels + factor - 1) / factor; }

void ReduceTexels(const Texture& texture, int factor, TexelRect rect, ReducedTexels& out) {
    factor = std::max(1, factor);
    const int width = texture.width(), height = texture.height();
    const int x0 = std::clamp(rect.x, 0, width), y0 = std::clamp(rect.y, 0, height);
    const int x1 = std::clamp(rect.x + rect.width, 0, width), y1 = std::clamp(rect.y + rect.height, 0, height);
    if (x1 <= x0 || y1 <= y0 || !texture.hasPixels()) {
        // Both parts are emptied because the reused result may still hold the previous call's
        // block data.
        out.rect = {};
        out.pixels.clear();
        return;
    }
    out.rect.x = x0 / factor;
    out.rect.y = y0 / factor;
    // The near edge rounds down and the far edge up. With factor 4, texels 5 to 8 (x0 = 5, x1 = 9)
    // give blocks 1 and 2, so the sums below also read texels outside the rectangle.
    out.rect.width = (x1 + factor - 1) / factor - out.rect.x;
    out.rect.height = (y1 + factor - 1) / factor - out.rect.y;
    out.pixels.resize(static_cast<size_t>(out.rect.width) * static_cast<size_t>(out.rect.height) * 4);

    const std::uint8_t* source = texture.pixels().data();
    std::uint8_t* to = out.pixels.data();
    for (int by = out.rect.y; by < out.rect.y + out.rect.height; ++by) {
        const int rowEnd = std::min((by + 1) * factor, height);
        for (int bx = out.rect.x; bx < out.rect.x + out.rect.width; ++bx, to += 4) {
            const int columnEnd = std::min((bx + 1) * factor, width);
            std::uint32_t weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0, count = 0;
            for (int y = by * factor; y < rowEnd; ++y) {
                const std::uint8_t* p = source + (static_cast<size_t>(y) * static_cast<size_t>(width) +
                                                  static_cast<size_t>(bx * factor)) * 4;
                for (int x = bx * factor; x < columnEnd; ++x, p += 4) {
                    for (int c = 0; c < 3; ++c) {
                        weighted[c] += static_cast<std::uint32_t>(p[c]) * p[3];
                        plain[c] += p[c];
                    }
                    alpha += p[3];
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // One opaque texel of red 200 among three clear black ones gives (51000 + 127) /
                // 255 = 200, where the plain mean would be 50. The test on alpha also avoids
                // dividing by zero.
                to[c] = static_cast<std::uint8_t>(alpha ? (weighted[c] + alpha / 2) / alpha : (plain[c] + count / 2) / count);
            }
            to[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
        }
    }
}

}  // namespace np
