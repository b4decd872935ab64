#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace np {

class GlyphAtlas;

// A glyph as drawn at one pixel size: its box relative to the pen on the baseline (pixels,
// y up) and where its coverage sits in the atlas.
struct GlyphInfo {
    bool drawable = false;     // false for blanks and glyphs that found no room
    bool outOfRoom = false;    // the atlas is full: empty it and lay the text out again
    glm::vec2 boxMin{0.0f};    // bottom left relative to the pen
    glm::vec2 boxSize{0.0f};
    glm::vec2 uvMin{0.0f};     // atlas texture coordinates (v = 0 at the bottom row)
    glm::vec2 uvMax{0.0f};
};

// A TrueType font rasterised with stb_truetype into the shared glyph atlas. Sizes are pixels
// per em. Glyphs are rasterised on first use at whole pixel sizes.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with *error naming the file and the problem when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error,
                                      std::shared_ptr<GlyphAtlas> atlas = nullptr);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    GlyphAtlas& atlas() const { return *atlas_; }

    // Vertical metrics at a size, pixels: ascent above the baseline (positive), descent below
    // it (negative), and the gap between lines.
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineGap(float pixelSize) const;

    // 0 when the font has no glyph for the character.
    int GlyphIndex(char32_t codepoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;
    // Rasterises the glyph at that whole pixel size the first time it is asked for.
    const GlyphInfo& Glyph(int glyph, int pixelSize);

private:
    struct Impl;
    Font();
    float Scale(float pixelSize) const;

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<GlyphAtlas> atlas_;
    std::string name_;
    std::string path_;
    std::vector<unsigned char> data_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    mutable std::map<char32_t, int> glyphIndices_;
    std::map<std::pair<int, int>, GlyphInfo> glyphs_;
    std::uint64_t atlasGeneration_ = 0;
    GlyphInfo noRoom_;
};

}  // namespace np
