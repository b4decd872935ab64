#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace np {

class Font;

// A label: plain or rich text (see ParseRichText for the tags) in the rounded interface font,
// wrapped and aligned inside its rectangle. Glyphs are rasterised at the size they appear on
// the screen so text stays sharp at any screen size. The layout is redone only when the
// text, its settings, its rectangle or the screen scale change.
//
// Texts do not take touches unless `raycastTarget` is switched on: labels over the parlour
// must not stop the tools.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;  // canvas units per em
    bool bold = false;       // the whole text in the bold face
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.0f;
    // Shrinks the size (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 12.0f;
    // Null: the game's regular and bold faces.
    std::shared_ptr<Font> font;
    std::shared_ptr<Font> boldFont;
    // A soft copy drawn under the text, offset (canvas units); its alpha follows the text's.
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.25f};
    glm::vec2 shadowOffset{0.0f, -2.0f};

    void SetText(std::string value) { text = std::move(value); }

    // The layout for the current rectangle (and the last known screen scale).
    const TextLayout& Layout();
    // Size the text needs, unwrapped width and height at the current settings.
    glm::vec2 PreferredSize();
    // The font size used after best fit.
    float appliedFontSize() const { return appliedSize_; }

    void Populate(UiMesh& out, const GraphicContext& context) override;

private:
    struct Key {
        std::string text;
        float fontSize = 0.0f;
        bool bold = false;
        bool richText = false;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false;
        bool truncate = false;
        float lineSpacing = 0.0f;
        bool bestFit = false;
        float minFontSize = 0.0f;
        const Font* font = nullptr;
        const Font* boldFont = nullptr;
        UiRect rect;
        float pixelsPerUnit = 0.0f;
        std::uint64_t atlasGeneration = 0;
    };

    const TextLayout& LayoutFor(const UiRect& rect, float pixelsPerUnit);
    TextLayout Build(const UiRect& rect, float pixelsPerUnit, float size, Font* regular, Font* boldFace) const;

    Key key_;
    bool hasLayout_ = false;
    TextLayout layout_;
    float appliedSize_ = 0.0f;
    float lastPixelsPerUnit_ = 1.0f;
};

}  // namespace np
