/*
 * Handles blend modes that are known only at run time: their names, their index check and a blend
 * of one texel. BlendTexel turns the channel bits into a word mask and picks the BlendTexelAs
 * built for the mode, so the arithmetic stays in the header. The switches have no default case,
 * and a value outside the enum reaches the fallback after them.
 */
#include "platform/paint/paint_blend.h"

#include <cstring>

namespace np {

const char* PaintBlendModeName(PaintBlendMode mode) {
    switch (mode) {
        case PaintBlendMode::AlphaBlend:
            return "AlphaBlend";
        case PaintBlendMode::Additive:
            return "Additive";
        case PaintBlendMode::Subtractive:
            return "Subtractive";
        case PaintBlendMode::Multiply:
            return "Multiply";
        case PaintBlendMode::Darken:
            return "Darken";
        case PaintBlendMode::Lighten:
            return "Lighten";
        case PaintBlendMode::ColorOnly:
            return "ColorOnly";
        case PaintBlendMode::Replace:
            return "Replace";
        case PaintBlendMode::AlphaOnly:
            return "AlphaOnly";
        case PaintBlendMode::Erase:
            return "Erase";
    }
    return "Unknown";
}

// The cast relies on the modes being numbered from 0 without gaps and on kPaintBlendModeCount
// growing with them: 9 gives Erase, while -1 and 10 give none.
std::optional<PaintBlendMode> PaintBlendModeFromIndex(int index) {
    if (index < 0 || index >= kPaintBlendModeCount) return std::nullopt;
    return static_cast<PaintBlendMode>(index);
}

// The caller folds the alpha into the weight, as BlendTexel does not. For Replace that would be
// wrong: a paint of alpha 0 would get weight 0 and could never clear a texel.
bool PaintBlendUsesPaintAlpha(PaintBlendMode mode) {
    return mode != PaintBlendMode::Replace && mode != PaintBlendMode::AlphaOnly;
}

void BlendTexel(PaintBlendMode mode, std::uint8_t channelBits, const std::uint8_t dst[4], const float paint[4],
                float weight, std::uint8_t out[4]) {
    const std::uint32_t channels = ChannelWordMask(channelBits);
    switch (mode) {
        case PaintBlendMode::AlphaBlend:
            // On a fully clear texel, weight 0.5 gives alpha 128 and the paint's own colour, since
            // the old colour counts for nothing.
            BlendTexelAs<PaintBlendMode::AlphaBlend>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Additive:
            BlendTexelAs<PaintBlendMode::Additive>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Subtractive:
            BlendTexelAs<PaintBlendMode::Subtractive>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Multiply:
            BlendTexelAs<PaintBlendMode::Multiply>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Darken:
            BlendTexelAs<PaintBlendMode::Darken>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Lighten:
            BlendTexelAs<PaintBlendMode::Lighten>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::ColorOnly:
            BlendTexelAs<PaintBlendMode::ColorOnly>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Replace:
            BlendTexelAs<PaintBlendMode::Replace>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::AlphaOnly:
            BlendTexelAs<PaintBlendMode::AlphaOnly>(channels, dst, paint, weight, out);
            return;
        case PaintBlendMode::Erase:
            BlendTexelAs<PaintBlendMode::Erase>(channels, dst, paint, weight, out);
            return;
    }
    // An unknown mode copies the texel, so `out` is filled on every path.
    std::memcpy(out, dst, 4);
}

}  // namespace np
