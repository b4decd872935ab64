/*
 * Lays out a label's text and turns the result into coloured quads. Populate asks LayoutFor for
 * the layout, which is reused while its key matches and otherwise rebuilt through Build,
 * repeatedly when best fit has to shrink it. Layout takes the same path with the screen scale last
 * seen, while PreferredSize builds a separate layout and leaves the stored one alone.
 */
#include "platform/ui/text.h"

#include "platform/ui/font.h"
#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/rect_transform.h"

namespace np {

namespace {
constexpr float kItalicSlant = 0.2f;  // of the glyph's height
}

TextLayout Text::Build(const UiRect& rect, float ppu, float size, Font* regular, Font* boldFace) const {
    TextStyle base;
    base.size = size;
    base.bold = bold;
    const std::vector<TextRun> runs = ParseRichText(text, base, richText);
    TextLayoutSettings settings;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.truncate = truncate;
    settings.lineSpacing = lineSpacing;
    settings.pixelsPerUnit = ppu;
    settings.regular = regular;
    settings.bold = boldFace;
    return LayoutText(runs, rect, settings);
}

const TextLayout& Text::LayoutFor(const UiRect& rect, float ppu) {
    lastPixelsPerUnit_ = ppu;
    const std::shared_ptr<Font> regular = font ? font : Fonts::Regular();
    // A custom font without a bold companion serves as its own bold face; the library's bold is
    // used only when neither is set.
    const std::shared_ptr<Font> boldFace = boldFont ? boldFont : (font ? font : Fonts::Bold());
    const std::uint64_t generation = regular ? regular->atlas().generation() : 0;
    // Compared field by field: building a key would copy the text every frame.
    if (hasLayout_ && key_.text == text && key_.fontSize == fontSize && key_.bold == bold &&
        key_.richText == richText && key_.alignment == alignment && key_.wrap == wrap && key_.truncate == truncate &&
        key_.lineSpacing == lineSpacing && key_.bestFit == bestFit && key_.minFontSize == minFontSize &&
        key_.font == regular.get() && key_.boldFont == boldFace.get() && key_.rect == rect &&
        key_.pixelsPerUnit == ppu && key_.atlasGeneration == generation) {
        return layout_;
    }
    // The values are matched to Key's fields by position, so this order must follow its
    // declaration; two swapped bools would still compile.
    Key key{text,        fontSize, bold,        richText,      alignment,      wrap, truncate,
            lineSpacing, bestFit,  minFontSize, regular.get(), boldFace.get(), rect, ppu, generation};
    float size = fontSize;
    layout_ = Build(rect, ppu, size, regular.get(), boldFace.get());
    if (bestFit) {
        // Shrink in small steps; texts that need this are short labels on buttons.
        while (layout_.overflows && size > minFontSize) {
            // From 32 the steps are 29.44, then about 27.08, and the last one lands exactly on
            // minFontSize, where the loop ends even if the text still overflows. Only the base
            // size shrinks: a size tag in canvas units keeps its value, while one in percent
            // follows.
            size = std::max(minFontSize, size * 0.92f);
            layout_ = Build(rect, ppu, size, regular.get(), boldFace.get());
        }
    }
    appliedSize_ = size;
    // Laying out may have emptied the atlas; key on the generation the glyphs belong to.
    key.atlasGeneration = regular ? regular->atlas().generation() : 0;
    key_ = std::move(key);
    hasLayout_ = true;
    return layout_;
}

const TextLayout& Text::Layout() { return LayoutFor(rectTransform().rect(), lastPixelsPerUnit_); }

glm::vec2 Text::PreferredSize() {
    const std::shared_ptr<Font> regular = font ? font : Fonts::Regular();
    const std::shared_ptr<Font> boldFace = boldFont ? boldFont : (font ? font : Fonts::Bold());
    const bool keepWrap = wrap;
    // Build reads the member, so wrapping is switched off for this one call and put back
    // afterwards.
    wrap = false;
    const TextLayout unwrapped = Build(UiRect{{0, 0}, {1e6f, 1e6f}}, lastPixelsPerUnit_, fontSize, regular.get(),
                                       boldFace.get());
    wrap = keepWrap;
    return unwrapped.size;
}

void Text::Populate(UiMesh& out, const GraphicContext& context) {
    const TextLayout& layout = LayoutFor(context.rect, context.pixelsPerUnit);
    if (layout.glyphs.empty()) return;
    const Color own = DrawColor();
    auto emit = [&](glm::vec2 offset, const Color* fixed) {
        for (const LaidOutGlyph& g : layout.glyphs) {
            Color c = own;
            if (fixed) {
                c = *fixed;
                // The shadow ignores colour tags but fades with the text.
                c.a *= own.a;
            } else if (g.color) {
                // A tag's colour replaces the label's own, yet is still multiplied by the tint and
                // takes the label's alpha.
                c = {g.color->r * tint().r, g.color->g * tint().g, g.color->b * tint().b, g.color->a * own.a};
            }
            UiRect box = g.box;
            box.min += offset;
            out.AddRect(box, g.uvMin, g.uvMax, c, layout.atlas, true);
            if (g.italic) {
                const float slant = box.size.y * kItalicSlant;
                UiQuad& q = out.quads.back();
                // Shifting two corners sideways shears the glyph: a box 20 high moves them by 4.
                // This edits the quad AddRect has just added, so it must follow that call
                // directly.
                q.corners[1].x += slant;
                q.corners[2].x += slant;
            }
        }
    };
    if (shadow) emit(shadowOffset, &shadowColor);
    emit(glm::vec2(0.0f), nullptr);
}

}  // namespace np
