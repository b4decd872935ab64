/*
 * Packs glyph blocks left to right on shelves stacked downwards in one square texture. Single
 * blocks are not freed; Clear wipes everything and raises the generation, which tells holders of
 * old positions that they are stale.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace np {

namespace {
// Clear texels between glyphs so that filtering never bleeds a neighbour in.
constexpr int kMargin = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(std::max(64, size)) {
    texture_ = std::make_shared<Texture>("ui/glyph_atlas", size_, size_);
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Shared() {
    static std::shared_ptr<GlyphAtlas> shared = std::make_shared<GlyphAtlas>();
    return shared;
}

bool GlyphAtlas::Allocate(int w, int h, glm::ivec2* at) {
    const int bw = w + kMargin;
    const int bh = h + kMargin;
    if (bw > size_ || bh > size_) return false;
    // Starts a new shelf below the tallest block of this one. At size 64, 30x10 blocks take 31x11
    // with the margin and land at (0, 0), (31, 0) and (0, 11).
    if (cursorX_ + bw > size_) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + bh > size_) return false;
    *at = {cursorX_, shelfY_};
    cursorX_ += bw;
    shelfHeight_ = std::max(shelfHeight_, bh);
    return true;
}

void GlyphAtlas::Clear() {
    texture_->Fill({});
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    ++generation_;
}

}  // namespace np
