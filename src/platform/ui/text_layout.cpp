/*
 * Places styled runs as glyph boxes inside a rectangle. LayoutOnce measures every character,
 * breaks the list into lines, sizes and optionally drops lines, and finally positions the block
 * and fetches the glyphs from the fonts. Fonts work in whole pixel sizes, so their results are
 * divided by the pixels per unit to get canvas units. LayoutText runs it a second time, on an
 * emptied atlas, when some glyph found no room.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/glyph_atlas.h"

namespace np {

namespace {

// One character of the input. Newlines get an entry too, so that line spans can index the list
// directly; the style pointer refers into the caller's runs.
struct Char {
    char32_t cp = 0;
    const TextStyle* style = nullptr;
    Font* font = nullptr;
    int glyph = 0;
    int pixelSize = 0;
    float advance = 0.0f;  // canvas units, kerning with the previous character included
    // Held apart from the advance because it must drop out when a line break falls between the two
    // characters.
    float kern = 0.0f;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Anchors are numbered row by row from the top left: 5 gives column 2 and row 1, the right edge at
// middle height.
int Horizontal(TextAnchor a) { return static_cast<int>(a) % 3; }
int Vertical(TextAnchor a) { return static_cast<int>(a) / 3; }

// Line metrics in canvas units for the largest size on the line.
struct Metrics {
    float ascent = 0.0f;
    float descent = 0.0f;  // negative
    float gap = 0.0f;
};

Metrics MetricsOf(Font& font, int pixelSize, float ppu) {
    const float px = static_cast<float>(pixelSize);
    return {font.Ascent(px) / ppu, font.Descent(px) / ppu, font.LineGap(px) / ppu};
}

// Returns false when a glyph did not fit in the atlas. Without a regular font it reports success
// with an empty layout, which also keeps LayoutText from reaching for that font's atlas.
bool LayoutOnce(const std::vector<TextRun>& runs, const UiRect& rect, const TextLayoutSettings& s, TextLayout& out) {
    out = TextLayout{};
    Font* regular = s.regular;
    if (!regular) return true;
    Font* bold = s.bold ? s.bold : regular;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    out.atlas = regular->atlas().texture();

    // Characters with their fonts and advances.
    std::vector<Char> chars;
    for (const TextRun& run : runs) {
        for (char32_t cp : run.text) {
            Char c;
            c.cp = cp;
            c.style = &run.style;
            c.font = run.style.bold ? bold : regular;
            // A size of 32 at 1.5 pixels per unit gives 48. Advances and metrics use this rounded
            // and limited size too, so spacing matches the glyphs drawn.
            c.pixelSize = std::clamp(static_cast<int>(std::lround(run.style.size * ppu)), 1, 512);
            if (cp != U'\n') {
                c.glyph = c.font->GlyphIndex(cp);
                c.advance = c.font->Advance(c.glyph, static_cast<float>(c.pixelSize)) / ppu;
                if (!chars.empty() && chars.back().font == c.font && chars.back().pixelSize == c.pixelSize) {
                    c.kern = c.font->Kerning(chars.back().glyph, c.glyph, static_cast<float>(c.pixelSize)) / ppu;
                }
            }
            chars.push_back(c);
        }
    }

    // Line breaking: [first, end) per line; trailing spaces stay on the line they end.
    struct Span {
        size_t first;
        size_t end;
    };
    std::vector<Span> spans;
    const float maxWidth = rect.size.x;
    size_t first = 0;
    float x = 0.0f;
    size_t breakAfter = 0;  // index after the last space on this line, 0 when none
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == U'\n') {
            spans.push_back({first, i});
            first = i + 1;
            x = 0.0f;
            breakAfter = 0;
            continue;
        }
        const float step = c.advance + (i > first ? c.kern : 0.0f);
        // Spaces never start a new line, and a line keeps at least one character, so even a very
        // narrow rectangle makes progress. The small tolerance stops rounding errors from breaking
        // a line that fits exactly.
        if (s.wrap && !IsSpace(c.cp) && x + step > maxWidth + 1e-3f && i > first) {
            // Cut after the last space, or in the middle of the word when there is none. With
            // characters 10 wide and a width of 50, "ab cdef" overflows at e and is cut before c.
            size_t cut = breakAfter > first ? breakAfter : i;
            spans.push_back({first, cut});
            first = cut;
            x = 0.0f;
            breakAfter = 0;
            // Measure again what moved to the new line, the current character included; in the
            // example above c, d and e make 30.
            for (size_t k = first; k <= i; ++k) x += chars[k].advance + (k > first ? chars[k].kern : 0.0f);
            continue;
        }
        x += step;
        if (IsSpace(c.cp)) breakAfter = i + 1;
    }
    // The last line has no newline to end it. Empty text therefore still yields one empty line, as
    // does a newline at the end.
    spans.push_back({first, chars.size()});

    // Line sizes.
    const int basePixels =
        std::clamp(static_cast<int>(std::lround((runs.empty() ? 32.0f : runs.front().style.size) * ppu)), 1, 512);
    std::vector<Metrics> metrics;
    for (const Span& span : spans) {
        TextLine line;
        line.firstChar = span.first;
        line.charCount = span.end - span.first;
        Metrics m;
        bool any = false;
        float w = 0.0f;
        float visible = 0.0f;
        for (size_t k = span.first; k < span.end; ++k) {
            const Char& c = chars[k];
            w += c.advance + (k > span.first ? c.kern : 0.0f);
            // Width up to the last character that is not a space, so trailing spaces affect
            // neither alignment nor overflow.
            if (!IsSpace(c.cp)) visible = w;
            const Metrics cm = MetricsOf(*c.font, c.pixelSize, ppu);
            if (!any || cm.ascent - cm.descent > m.ascent - m.descent) m = cm;
            any = true;
        }
        // An empty line is as tall as a line of the text's first size.
        if (!any) m = MetricsOf(*regular, basePixels, ppu);
        line.width = visible;
        line.height = (m.ascent - m.descent + m.gap) * s.lineSpacing;
        metrics.push_back(m);
        out.lines.push_back(line);
        out.size.x = std::max(out.size.x, visible);
        if (visible > maxWidth + 1e-3f) out.overflows = true;
    }
    // Each line starts where the one above ends; the block ends at the last line's descent.
    std::vector<float> tops;
    float top = 0.0f;
    for (const TextLine& l : out.lines) {
        tops.push_back(top);
        top += l.height;
    }
    // Leaves out the gap and line spacing that the line's height includes. With ascent 24, descent
    // -6, gap 2 and spacing 1, the second line starts at 32 and ends at 62.
    auto bottomOf = [&](size_t k) { return tops[k] + metrics[k].ascent - metrics[k].descent; };
    float total = out.lines.empty() ? 0.0f : bottomOf(out.lines.size() - 1);

    if (s.truncate) {
        // Counts the whole lines that fit from the top. Dropping any still marks an overflow, so
        // best fit goes on shrinking truncated text.
        size_t keep = 0;
        while (keep < out.lines.size() && bottomOf(keep) <= rect.size.y + 1e-3f) ++keep;
        if (keep < out.lines.size()) out.overflows = true;
        out.lines.resize(keep);
        spans.resize(keep);
        total = keep == 0 ? 0.0f : bottomOf(keep - 1);
    } else if (total > rect.size.y + 1e-3f) {
        out.overflows = true;
    }
    out.size.y = total;

    // Place the block and the lines.
    const int v = Vertical(s.alignment);
    // y grows upwards here. A middle-aligned block of 62 around a centre of 0 has its top at 31,
    // which puts the first baseline at 7 and the second at -25.
    const float blockTop = v == 0 ? rect.max().y : v == 1 ? rect.center().y + total * 0.5f : rect.min.y + total;
    const int h = Horizontal(s.alignment);
    bool outOfRoom = false;
    for (size_t li = 0; li < out.lines.size(); ++li) {
        TextLine& line = out.lines[li];
        line.baseline = blockTop - tops[li] - metrics[li].ascent;
        line.left = h == 0 ? rect.min.x : h == 1 ? rect.center().x - line.width * 0.5f : rect.max().x - line.width;
        float pen = line.left;
        const Span& span = spans[li];
        for (size_t k = span.first; k < span.end; ++k) {
            const Char& c = chars[k];
            if (k > span.first) pen += c.kern;
            const GlyphInfo& g = c.font->Glyph(c.glyph, c.pixelSize);
            if (g.outOfRoom) outOfRoom = true;
            if (g.drawable) {
                LaidOutGlyph laid;
                laid.codepoint = c.cp;
                // The glyph's box is in pixels relative to the pen on the baseline, hence the
                // division before it is added.
                laid.box = {glm::vec2(pen, line.baseline) + g.boxMin / ppu, g.boxSize / ppu};
                laid.uvMin = g.uvMin;
                laid.uvMax = g.uvMax;
                laid.color = c.style->color;
                laid.italic = c.style->italic;
                laid.line = static_cast<int>(li);
                out.glyphs.push_back(laid);
            }
            pen += c.advance;
        }
    }
    return !outOfRoom;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const UiRect& rect, const TextLayoutSettings& settings) {
    TextLayout out;
    if (LayoutOnce(runs, rect, settings, out)) return out;
    // The atlas ran full: start it afresh and place every glyph again.
    settings.regular->atlas().Clear();
    LayoutOnce(runs, rect, settings, out);
    return out;
}

}  // namespace np
