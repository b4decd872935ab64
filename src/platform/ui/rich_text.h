#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace np {

// The look of a stretch of text.
struct TextStyle {
    std::optional<Color> color;  // none: the element's own colour
    float size = 32.0f;          // canvas units per em
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of characters in one style.
struct TextRun {
    std::u32string text;
    TextStyle style;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text into styled runs. With `rich`, these tags apply until their closing tag (or the
// end): <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa>, <color=name> (white, black, red, green,
// blue, yellow, orange, purple, grey) and <size=N> (canvas units) or <size=N%>. Tags nest; a
// tag that is malformed, unknown or closes nothing is kept as plain text. Without `rich` the
// whole text is one run. Invalid UTF-8 bytes become U+FFFD.
std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyle& base, bool rich = true);

// UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);

// "#rrggbb", "#rrggbbaa", "#rgb" or one of the colour names above.
std::optional<Color> ParseTextColor(std::string_view text);

}  // namespace np
