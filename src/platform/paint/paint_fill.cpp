/*
 * Lays one even coat of paint over whole textures. The group fill gathers the distinct textures of
 * matching receivers and hands each to the single-texture fill, which blends every texel through
 * one writer and stretches a pattern once across the target.
 */
#include "platform/paint/paint_fill.h"

#include <algorithm>
#include <vector>

#include "platform/paint/paint_receiver.h"
#include "platform/scene/game_object.h"

namespace np {

int FillTexture(PaintTexture& target, const PaintFill& fill) {
    const int w = target.width();
    const int h = target.height();
    const Texture* pattern = fill.blend.texture.get();
    // A pattern without size or pixels is dropped, leaving the plain tint.
    if (pattern && (pattern->width() <= 0 || pattern->height() <= 0 || !pattern->hasPixels())) pattern = nullptr;
    const bool usesAlpha = PaintBlendUsesPaintAlpha(fill.blend.mode);
    const float opacity = std::clamp(fill.opacity, 0.0f, 1.0f);
    const float tint[4] = {fill.color.r, fill.color.g, fill.color.b, fill.color.a};
    PaintTexture::Writer writer(target);
    if (!writer.writable()) return 0;
    for (int y = 0; y < h; ++y) {
        // Widened before multiplying so large sizes can't overflow; row 130 of 256 with a 64-row
        // pattern reads row 32.
        const int py = pattern ? static_cast<int>(static_cast<long long>(y) * pattern->height() / h) : 0;
        for (int x = 0; x < w; ++x) {
            float paint[4] = {tint[0], tint[1], tint[2], tint[3]};
            if (pattern) {
                const int px = static_cast<int>(static_cast<long long>(x) * pattern->width() / w);
                const std::uint8_t* s = &pattern->pixels()[(static_cast<std::size_t>(py) * pattern->width() + px) * 4];
                for (int c = 0; c < 4; ++c) paint[c] *= s[c] / 255.0f;
            }
            // Opacity 0.5 with paint alpha 0.5 weighs 0.25, but stays 0.5 for Replace and
            // AlphaOnly.
            const float weight = opacity * (usesAlpha ? std::clamp(paint[3], 0.0f, 1.0f) : 1.0f);
            std::uint8_t out[4];
            BlendTexel(fill.blend.mode, fill.blend.channels, writer.texel(x, y), paint, weight, out);
            writer.Write(x, y, out);
        }
    }
    writer.Finish();
    return writer.changed();
}

int FillGroup(GameObject& root, int group, const PaintFill& fill) {
    std::vector<PaintTexture*> textures;
    for (PaintReceiver* receiver : root.GetComponentsInChildren<PaintReceiver>(true)) {
        if (receiver->group != group || !receiver->paintTexture()) continue;
        PaintTexture* t = receiver->paintTexture().get();
        // Filling a shared texture twice would double the coat: two AlphaBlend fills at 0.5 cover
        // 0.75.
        if (std::find(textures.begin(), textures.end(), t) == textures.end()) textures.push_back(t);
    }
    for (auto it = textures.rbegin(); it != textures.rend(); ++it) FillTexture(**it, fill);
    // Counts textures visited, even those where no texel changed.
    return static_cast<int>(textures.size());
}

}  // namespace np
