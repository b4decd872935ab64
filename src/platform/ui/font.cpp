/*
 * Reads a TrueType file through stb_truetype, answers metric queries from it and draws glyphs into
 * an atlas that other fonts may share. Load must succeed before a font exists, and the font keeps
 * the file's bytes for life. Metrics are held in font units and scaled per query. Glyph caches
 * each result by glyph and pixel size, and drops the whole cache when the atlas generation has
 * moved on.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/render/texture.h"
#include "platform/ui/glyph_atlas.h"

namespace np {

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error, std::shared_ptr<GlyphAtlas> atlas) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "font " + path + ": cannot open the file";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged as long as info is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.size() < 12 || offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
        if (error) *error = "font " + path + ": not a TrueType font stb_truetype can read";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->ascent_, &font->descent_, &font->lineGap_);
    font->path_ = path;
    font->name_ = std::filesystem::path(path).stem().string();
    font->atlas_ = atlas ? std::move(atlas) : GlyphAtlas::Shared();
    font->atlasGeneration_ = font->atlas_->generation();
    return font;
}

// Pixels per font unit. In a font with 1000 units per em, size 20 gives 0.02, so an advance of 600
// units becomes 12 pixels.
float Font::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize); }

float Font::Ascent(float pixelSize) const { return static_cast<float>(ascent_) * Scale(pixelSize); }

float Font::Descent(float pixelSize) const { return static_cast<float>(descent_) * Scale(pixelSize); }

float Font::LineGap(float pixelSize) const { return static_cast<float>(lineGap_) * Scale(pixelSize); }

int Font::GlyphIndex(char32_t codepoint) const {
    auto it = glyphIndices_.find(codepoint);
    if (it != glyphIndices_.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    // Index 0, for a missing character, is remembered too, so the font's tables are searched once
    // per character.
    glyphIndices_[codepoint] = index;
    return index;
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
    // Glyph 0 stands for a missing character, so pairs with it get no kerning.
    if (left <= 0 || right <= 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * Scale(pixelSize);
}

const GlyphInfo& Font::Glyph(int glyph, int pixelSize) {
    // Must come before the lookup: cached texture coordinates from an older generation would point
    // at texels since cleared or given to other glyphs.
    if (atlas_->generation() != atlasGeneration_) {
        // The atlas was emptied (by any font): every glyph must be rasterised again.
        glyphs_.clear();
        atlasGeneration_ = atlas_->generation();
    }
    const auto key = std::make_pair(glyph, pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    GlyphInfo info;
    const float scale = Scale(static_cast<float>(pixelSize));
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The box is in whole pixels around the pen, with y1 below y0 on screen. Corners (1, -14) and
    // (11, 3) give a 10x17 bitmap and a boxMin of (1, -3).
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    glm::ivec2 at(0);
    // Blanks such as the space have an empty box: they take no atlas room and are cached as not
    // drawable.
    if (w > 0 && h > 0 && !atlas_->Allocate(w, h, &at)) {
        noRoom_.outOfRoom = true;
        return noRoom_;  // not remembered: it gets a place once the atlas is emptied
    }
    if (w > 0 && h > 0) {
        Texture& texture = *atlas_->texture();
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale, glyph);
        std::uint8_t* px = texture.mutablePixels();
        const int side = texture.width();
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const unsigned char c = coverage[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
                // Pixel rows are addressed from the top of the texture, four bytes per texel.
                std::uint8_t* p = px + (static_cast<size_t>(at.y + row) * static_cast<size_t>(side) +
                                        static_cast<size_t>(at.x + col)) * 4;
                p[0] = p[1] = p[2] = p[3] = c;
            }
        }
        texture.MarkChanged(TexelRect{at.x, at.y, w, h});
        const float size = static_cast<float>(side);
        info.drawable = true;
        // stb measures y downwards from the baseline; the layout measures it upwards.
        info.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
        info.boxSize = {static_cast<float>(w), static_cast<float>(h)};
        // Flips v, because atlas rows count from the top and v from the bottom. A 10x17 glyph at
        // (0, 0) in a 1024 atlas spans v from about 0.983 to 1.
        info.uvMin = {at.x / size, 1.0f - (at.y + h) / size};
        info.uvMax = {(at.x + w) / size, 1.0f - at.y / size};
    }
    // Map entries do not move when others are added, so the returned reference holds until a
    // generation change clears the cache.
    return glyphs_.emplace(key, info).first->second;
}

}  // namespace np
