/*
 * Checks the path from a tagged UTF-8 string to placed glyphs: parsing turns the string into
 * styled runs, layout breaks the runs into lines inside a rectangle, and each glyph gets a box and
 * a place in an atlas. Most layout tests use real fonts and therefore compare against the font's
 * own metrics or allow a tolerance, while the parser tests need no font and compare exactly. The
 * last test goes through a whole scene and looks at the quads a text element draws.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/font.h"
#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_test_scene.h"

namespace {

using np::TextAnchor;
using np::TextLayout;
using np::TextRun;
using np::TextStyle;

// The starting style for parsed text; only the size is set, so everything else keeps the defaults
// of TextStyle.
TextStyle Base(float size = 32.0f) {
    TextStyle s;
    s.size = size;
    return s;
}

std::u32string U(const std::string& s) { return np::DecodeUtf8(s); }

class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use both fonts
    // without checking them again.
    void SetUp() override {
        regular = np::Fonts::Regular();
        bold = np::Fonts::Bold();
        ASSERT_TRUE(regular) << "the interface font is missing: " << np::Fonts::PathOf(np::Fonts::kRegular)
                             << " (Debian package fonts-quicksand)";
        ASSERT_TRUE(bold);
    }

    // Parses and lays out in one step. The settings take bare font pointers, so the fixture's
    // shared pointers must keep the fonts alive for the length of the call.
    TextLayout Lay(const std::string& text, np::UiRect rect, TextAnchor alignment = TextAnchor::UpperLeft,
                   bool wrap = true, float size = 32.0f) {
        np::TextLayoutSettings s;
        s.alignment = alignment;
        s.wrap = wrap;
        s.regular = regular.get();
        s.bold = bold.get();
        return np::LayoutText(np::ParseRichText(text, Base(size)), rect, s);
    }

    // The characters of each line, as laid out.
    static std::vector<std::u32string> LineTexts(const TextLayout& layout, const std::u32string& all) {
        std::vector<std::u32string> out;
        // firstChar and charCount index decoded characters, not bytes, so the string passed in
        // must be decoded and free of tags for the slices to match.
        for (const np::TextLine& line : layout.lines) out.push_back(all.substr(line.firstChar, line.charCount));
        return out;
    }

    std::shared_ptr<np::Font> regular;
    std::shared_ptr<np::Font> bold;
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheWidthAndKeepsWordsWhole) {
    const std::string text = "Pick a colour she will love and paint every nail until it shines";
    const np::UiRect rect{{0, 0}, {220, 400}};
    const TextLayout layout = Lay(text, rect);
    ASSERT_GE(layout.lines.size(), 3u);
    const std::vector<std::u32string> lines = LineTexts(layout, U(text));
    std::u32string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The space a line broke at belongs to the line's characters, yet its width must still
        // stay within the 220 units.
        EXPECT_LE(layout.lines[i].width, rect.size.x + 1e-3f);
        EXPECT_NE(lines[i].front(), U' ') << "a line never starts with the space it broke at";
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].back(), U' ') << "lines break after a space, never inside a word";
            // The first word of the next line would not have fitted on this one.
            const std::u32string& next = lines[i + 1];
            // On a last line with a single word find returns npos, and substr then takes the whole
            // line.
            const std::u32string word = next.substr(0, next.find(U' '));
            // Narrowing each character to a byte works only because the sample text is plain
            // ASCII.
            std::string ascii(word.begin(), word.end());
            const float wordWidth = Lay(ascii, np::UiRect{{0, 0}, {1000, 100}}).lines[0].width;
            const float space = regular->Advance(regular->GlyphIndex(U' '), 32.0f);
            // The breaks must also be greedy: this line, a space and the next word together have
            // to reach the width, less one unit of slack. Without this check, a layout that put
            // one word on each line would pass.
            EXPECT_GT(layout.lines[i].width + space + wordWidth, rect.size.x - 1.0f);
        }
        joined += lines[i];
    }
    // Joined again, the lines must give back the whole text, so no character is lost or doubled at
    // a break.
    EXPECT_EQ(joined, U(text));
    // Boxes get two units of slack where widths got a thousandth, since a glyph's ink may reach a
    // little outside its advance.
    for (const np::LaidOutGlyph& g : layout.glyphs) {
        EXPECT_GE(g.box.min.x, rect.min.x - 2.0f);
        EXPECT_LE(g.box.max().x, rect.max().x + 2.0f);
    }
}

TEST_F(TextLayoutTest, LongWordsBreakAnywhereAndNewlinesAlwaysBreak) {
    // There is no space to break at and the word is far wider than 90 units, so it has to be split
    // between letters.
    const TextLayout word = Lay("Supercalifragilistic", np::UiRect{{0, 0}, {90, 400}});
    EXPECT_GE(word.lines.size(), 3u);
    for (const np::TextLine& l : word.lines) EXPECT_LE(l.width, 90.0f + 1e-3f);

    const std::string text = "one\ntwo\n\nthree";
    const TextLayout broken = Lay(text, np::UiRect{{0, 0}, {500, 400}});
    // Newlines belong to no line, unlike the spaces of a wrapped line, and two in a row leave an
    // empty line between them.
    EXPECT_EQ(LineTexts(broken, U(text)), (std::vector<std::u32string>{U"one", U"two", U"", U"three"}));
    // An empty line still takes its height.
    EXPECT_GT(broken.lines[1].baseline - broken.lines[3].baseline, 1.9f * broken.lines[0].height);

    const TextLayout unwrapped = Lay("a rather long label that does not wrap", np::UiRect{{0, 0}, {50, 60}},
                                     TextAnchor::UpperLeft, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_TRUE(unwrapped.overflows);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsRectangle) {
    // The rectangle is centred on the origin, from (-200, -100) to (200, 100), so a centred line
    // has edges that add up to zero.
    const np::UiRect rect{{-200, -100}, {400, 200}};
    struct Case {
        TextAnchor anchor;
        int horizontal;  // -1 left, 0 centre, 1 right
        int vertical;    // 1 top, 0 middle, -1 bottom
    };
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, -1, 1},   {TextAnchor::UpperCenter, 0, 1}, {TextAnchor::UpperRight, 1, 1},
        {TextAnchor::MiddleLeft, -1, 0},  {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
        {TextAnchor::LowerLeft, -1, -1},  {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::LowerRight, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayout layout = Lay("Tips: 25", rect, c.anchor);
        ASSERT_EQ(layout.lines.size(), 1u);
        const np::TextLine& line = layout.lines[0];
        const float left = line.left;
        const float right = line.left + line.width;
        if (c.horizontal < 0) {
            EXPECT_FLOAT_EQ(left, rect.min.x);
        }
        if (c.horizontal > 0) {
            EXPECT_NEAR(right, rect.max().x, 1e-3f);
        }
        if (c.horizontal == 0) {
            EXPECT_NEAR(left + right, 0.0f, 1e-3f);
        }
        // Vertical placement goes by the font's ascent and descent, not by the ink of the letters.
        // Descent is negative here, which is why it is added to the baseline to get the bottom.
        const float ascent = regular->Ascent(32.0f);
        const float descent = regular->Descent(32.0f);
        const float top = line.baseline + ascent;
        const float bottom = line.baseline + descent;
        if (c.vertical > 0) {
            EXPECT_NEAR(top, rect.max().y, 1e-3f);
        }
        if (c.vertical < 0) {
            EXPECT_NEAR(bottom, rect.min.y, 1e-3f);
        }
        if (c.vertical == 0) {
            EXPECT_NEAR(top + bottom, 0.0f, 1e-3f);
        }
    }
}

TEST_F(TextLayoutTest, RichTextTagsColourSizeAndEmbolden) {
    const std::string text = "<color=#ff0000>red</color> plain <b>bold</b> <size=64>big</size>";
    const TextLayout layout = Lay(text, np::UiRect{{0, 0}, {1000, 200}});
    ASSERT_EQ(layout.lines.size(), 1u);
    const np::Color red{1, 0, 0, 1};
    float plainHeight = 0.0f;
    float bigHeight = 0.0f;
    std::u32string seen;
    // Glyphs are told apart by their place among the visible letters: red is 1 to 3, plain 4 to 8,
    // bold 9 to 12 and big 13 to 15. A glyph carries a colour of its own only where a tag gave it
    // one.
    for (const np::LaidOutGlyph& g : layout.glyphs) {
        seen.push_back(g.codepoint);
        const bool inRed = seen.size() <= 3;
        EXPECT_EQ(g.color.has_value(), inRed) << static_cast<char>(g.codepoint);
        if (inRed) {
            EXPECT_EQ(*g.color, red);
        }
        // The position limits pick the right letters: this l is the 5th glyph, not the 11th in
        // "bold", and the b below is the 13th, not the 9th. Both are tall letters, so size 64
        // against 32 should give about twice the height.
        if (g.codepoint == U'l' && seen.size() < 9) plainHeight = g.box.size.y;
        if (g.codepoint == U'b' && seen.size() > 12) bigHeight = g.box.size.y;
    }
    EXPECT_EQ(seen, U"redplainboldbig") << "tags draw nothing, spaces draw nothing";
    EXPECT_NEAR(bigHeight, 2.0f * plainHeight, 3.0f);
}

TEST(RichTextTest, ParsesTagsIntoRunsAndLeavesEverythingElseAsText) {
    const TextStyle base = Base(20);
    // Copies the base style and changes only what the caller names, so an expected run differs
    // from the base in nothing else.
    auto styled = [&](auto change) {
        TextStyle s = base;
        change(s);
        return s;
    };
    const TextStyle red = styled([](TextStyle& s) { s.color = np::Color{1, 0, 0, 1}; });
    const TextStyle boldRed = styled([](TextStyle& s) {
        s.color = np::Color{1, 0, 0, 1};
        s.bold = true;
    });
    const TextStyle big = styled([](TextStyle& s) { s.size = 30; });
    // 50% is taken of the base size: half of 20 is 10.
    const TextStyle halfSize = styled([](TextStyle& s) { s.size = 10; });
    const TextStyle seeThrough = styled([](TextStyle& s) { s.color = np::Color{0, 0, 0, 0x80 / 255.0f}; });
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    // A tag that is unknown, has a bad value or closes nothing stays in the text as written, along
    // with its closing tag. Tags may also overlap: in the last case </color> ends the colour only,
    // so b keeps size 30.
    const std::vector<Case> cases = {
        {"plain", {{U"plain", base}}},
        {"<color=red>a</color>b", {{U"a", red}, {U"b", base}}},
        {"<color=#FF0000>a<b>b</b></color>", {{U"a", red}, {U"b", boldRed}}},
        {"<size=30>x</size><size=50%>y</size>", {{U"x", big}, {U"y", halfSize}}},
        {"<color=#00000080>z", {{U"z", seeThrough}}},  // unclosed: to the end
        {"a < b", {{U"a < b", base}}},
        {"<unknown>x</unknown>", {{U"<unknown>x</unknown>", base}}},
        {"</b>x", {{U"</b>x", base}}},                    // closes nothing
        {"<color=nope>x</color>", {{U"<color=nope>x</color>", base}}},
        {"<size=-3>x", {{U"<size=-3>x", base}}},
        {"<color=red><size=30>a</color>b</size>",
         {{U"a", styled([](TextStyle& s) {
               s.color = np::Color{1, 0, 0, 1};
               s.size = 30;
           })},
          {U"b", big}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(np::ParseRichText(c.text, base), c.runs);
    }
    // With the last argument false, tags are not read and the text comes back as one run.
    EXPECT_EQ(np::ParseRichText("<b>x</b>", base, false), (std::vector<TextRun>{{U"<b>x</b>", base}}));
}

TEST(RichTextTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(np::DecodeUtf8("caf\xC3\xA9 \xE2\x82\xAC"), U"caf\u00E9 \u20AC");
    EXPECT_EQ(np::DecodeUtf8("\xF0\x9F\x92\x85"), U"\U0001F485");
    EXPECT_EQ(np::DecodeUtf8("a\xFFz"), U"a\uFFFDz");
    // A sequence cut short gives one replacement character for each leftover byte, here two.
    EXPECT_EQ(np::DecodeUtf8("cut\xE2\x82"), U"cut\uFFFD\uFFFD");
    // Three digits are the short form, each standing for a doubled digit, and alpha defaults to 1.
    // Five digits fit no form and give no colour.
    EXPECT_EQ(np::ParseTextColor("#0f0"), (np::Color{0, 1, 0, 1}));
    EXPECT_FALSE(np::ParseTextColor("#12345"));
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedAtTheirScreenSize) {
    np::TextLayoutSettings s;
    s.regular = regular.get();
    const auto runs = np::ParseRichText("Hg", Base(24));
    s.pixelsPerUnit = 1.0f;
    const TextLayout small = np::LayoutText(runs, np::UiRect{{0, 0}, {300, 100}}, s);
    s.pixelsPerUnit = 2.0f;
    const TextLayout sharp = np::LayoutText(runs, np::UiRect{{0, 0}, {300, 100}}, s);
    ASSERT_EQ(small.glyphs.size(), 2u);
    ASSERT_EQ(sharp.glyphs.size(), 2u);
    // Same size in canvas units, twice the texels in the atlas.
    EXPECT_NEAR(sharp.glyphs[0].box.size.y, small.glyphs[0].box.size.y, 1.0f);
    const float smallTexels = (small.glyphs[0].uvMax.y - small.glyphs[0].uvMin.y);
    const float sharpTexels = (sharp.glyphs[0].uvMax.y - sharp.glyphs[0].uvMin.y);
    // Both layouts use the same font, so the ratio of the UV heights can stand for the ratio of
    // texels.
    EXPECT_NEAR(sharpTexels / smallTexels, 2.0f, 0.15f);
}

TEST_F(TextLayoutTest, AFullAtlasIsEmptiedAndTheTextLaidOutAgain) {
    // A small atlas of the test's own fills up quickly and leaves the fixture's fonts alone.
    auto atlas = std::make_shared<np::GlyphAtlas>(128);
    std::string error;
    auto font = np::Font::Load(np::Fonts::PathOf(np::Fonts::kRegular), &error, atlas);
    ASSERT_TRUE(font) << error;
    np::TextLayoutSettings s;
    s.regular = font.get();
    const np::UiRect rect{{0, 0}, {2000, 2000}};
    np::LayoutText(np::ParseRichText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", Base(30)), rect, s);
    // Read after the first text, so only the second layout can account for a higher generation.
    const std::uint64_t before = atlas->generation();
    const TextLayout next = np::LayoutText(np::ParseRichText("qrstuvwxyz", Base(30)), rect, s);
    EXPECT_GT(atlas->generation(), before);
    EXPECT_EQ(next.glyphs.size(), 10u) << "every glyph found room after the atlas was emptied";
}

TEST_F(TextLayoutTest, TruncationLeavesOutLinesThatDoNotFit) {
    np::TextLayoutSettings s;
    s.regular = regular.get();
    s.truncate = true;
    s.alignment = TextAnchor::UpperLeft;
    // One line step; descent is negative, so subtracting it adds to the height. At 2.5 steps the
    // rectangle holds two whole lines, and the third is dropped rather than cut.
    const float lineHeight = regular->Ascent(32) - regular->Descent(32) + regular->LineGap(32);
    const TextLayout layout =
        np::LayoutText(np::ParseRichText("one\ntwo\nthree\nfour", Base(32)), np::UiRect{{0, 0}, {300, lineHeight * 2.5f}}, s);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.overflows);
}

// Adds nothing to the scene fixture but a suite name; these tests need a canvas, not just a
// layout.
class TextDrawTest : public np::testing::UiTest {};

TEST_F(TextDrawTest, TextsDrawCoverageGlyphsOnWholePixelsAndRelayoutOnlyOnChange) {
    np::Canvas& canvas = MakeCanvas();
    // The offset is fractional on purpose, so corners on whole pixels can only come from rounding.
    np::RectTransform& label = MakeBox("Label", canvas.rectTransform(), {0.3f, 0.7f}, {300, 80});
    auto& text = Add<np::Text>(label);
    text.text = "Hi <color=#00ff00>there</color>";
    text.color = {0.2f, 0.2f, 0.2f, 1.0f};
    text.shadow = true;
    const np::DrawList2D list = Draw();
    ASSERT_EQ(list.quads().size(), 2u * 7u) << "a shadow and a glyph for each visible letter";
    for (const np::Quad2D& q : list.quads()) {
        EXPECT_TRUE(q.alphaTexture);
        EXPECT_EQ(q.corners[0], glm::round(q.corners[0]));
    }
    // All 7 shadow quads come first, then the letters: 7 is the H in the text's own colour, and 9
    // is the t of "there", coloured by its tag.
    EXPECT_EQ(list.quads()[0].color.a, text.shadowColor.a);
    EXPECT_EQ(list.quads()[7].color.r, 0.2f);
    EXPECT_EQ(list.quads()[9].color.g, 1.0f);

    const std::vector<np::LaidOutGlyph> first = text.Layout().glyphs;
    Draw();
    EXPECT_EQ(text.Layout().glyphs.size(), first.size());
    text.text = "Hi";
    EXPECT_EQ(text.Layout().glyphs.size(), 2u);
    EXPECT_FALSE(text.raycastTarget) << "labels do not stop touches unless asked to";
}

}  // namespace
