#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_rect.h"

namespace np {

class Font;
class Texture;

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;        // break lines at spaces (or inside words that are too long)
    bool truncate = false;   // leave out lines that do not fit the rectangle's height
    float lineSpacing = 1.0f;
    float pixelsPerUnit = 1.0f;  // glyphs are rasterised at this many screen pixels per unit
    Font* regular = nullptr;
    Font* bold = nullptr;    // for <b> runs; the regular font when null
};

// One glyph placed in the element's local space (canvas units).
struct LaidOutGlyph {
    char32_t codepoint = 0;
    UiRect box;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    std::optional<Color> color;  // from a colour tag; none: the element's colour
    bool italic = false;
    int line = 0;
};

struct TextLine {
    float width = 0.0f;     // without trailing spaces
    float left = 0.0f;      // x of the line's start
    float baseline = 0.0f;  // y of the baseline
    float height = 0.0f;
    size_t firstChar = 0;   // range of characters of the whole text on this line
    size_t charCount = 0;
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};   // of all lines together: widest line, total height
    bool overflows = false; // lines were too wide (no wrap) or too many for the height
    std::shared_ptr<Texture> atlas;
};

// Lays styled runs out in a rectangle: breaks lines, aligns them and places the glyphs,
// rasterising new ones into the glyph atlas. When the atlas fills up it is emptied and the
// text is laid out once more.
TextLayout LayoutText(const std::vector<TextRun>& runs, const UiRect& rect, const TextLayoutSettings& settings);

}  // namespace np
