/*
 * Turns the interface's quads of a frame into two sets of pixel rectangles: where something
 * changed since the previous call, and where quads lie at all. Update describes each quad as a
 * record with a range of tiles, compares the records by position with those of the previous call,
 * and marks tiles in byte masks that ToRects merges into rectangles. The records kept from call to
 * call are the only basis for the comparison. Describe, Mark and ToRects read the screen or grid
 * size, so Update sets both before it calls them.
 */
#include "platform/render/overlay_changes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace np {

OverlayChanges::Record OverlayChanges::Describe(const Quad2D& quad) const {
    Record r;
    r.quad = quad;
    // Same compares this beside the texture pointer, so a texture whose revision moved on counts
    // as changed although the pointer is equal.
    r.revision = quad.texture ? quad.texture->revision() : 0;
    glm::vec2 lo = glm::min(glm::min(quad.corners[0], quad.corners[1]), glm::min(quad.corners[2], quad.corners[3]));
    glm::vec2 hi = glm::max(glm::max(quad.corners[0], quad.corners[1]), glm::max(quad.corners[2], quad.corners[3]));
    // A clip width of 0 or less leaves the quad unclipped.
    if (quad.clip.z > 0.0f) {
        lo = glm::max(lo, glm::vec2(quad.clip.x, quad.clip.y));
        hi = glm::min(hi, glm::vec2(quad.clip.x + quad.clip.z, quad.clip.y + quad.clip.w));
    }
    // A pixel more each way: edges are filtered.
    lo = glm::max(glm::floor(lo) - 1.0f, glm::vec2(0.0f));
    hi = glm::min(glm::ceil(hi) + 1.0f, glm::vec2(screen_));
    if (hi.x <= lo.x || hi.y <= lo.y) {
        // With the last tile before the first, the loops in Mark run zero times, so an off-screen
        // quad needs no special case.
        r.tiles = glm::ivec4(0, 0, -1, -1);
        return r;
    }
    const glm::ivec2 first = glm::ivec2(lo) / kTile;
    // hi is exclusive, hence the - 1. A quad from x = 40 to 64 widens to 39..65 and takes tiles 39
    // / 32 = 1 to 64 / 32 = 2.
    const glm::ivec2 last = (glm::ivec2(hi) - 1) / kTile;
    r.tiles = glm::ivec4(first, last);
    return r;
}

bool OverlayChanges::Same(const Record& a, const Record& b) {
    const Quad2D& p = a.quad;
    const Quad2D& q = b.quad;
    for (int k = 0; k < 4; ++k) {
        if (p.corners[k] != q.corners[k]) return false;
    }
    return p.uvMin == q.uvMin && p.uvMax == q.uvMax && p.color.r == q.color.r && p.color.g == q.color.g &&
           p.color.b == q.color.b && p.color.a == q.color.a && p.texture == q.texture && a.revision == b.revision &&
           p.clip == q.clip && p.alphaTexture == q.alphaTexture;
}

void OverlayChanges::Mark(std::vector<std::uint8_t>& mask, const glm::ivec4& tiles) const {
    for (int y = tiles.y; y <= tiles.w; ++y) {
        // The index stays inside the mask because Describe clamped the range to the screen. Ranges
        // made for another screen size may not fit, so Update leaves last_ alone after a resize.
        for (int x = tiles.x; x <= tiles.z; ++x) mask[static_cast<size_t>(y * grid_.x + x)] = 1;
    }
}

void OverlayChanges::ToRects(const std::vector<std::uint8_t>& mask, std::vector<glm::ivec4>& out) const {
    // Runs of marked tiles along each row; a run that repeats the one below it exactly makes
    // that rectangle taller.
    out.clear();
    std::vector<size_t> openBelow;  // rectangles that end on the row below
    std::vector<size_t> open;
    for (int y = 0; y < grid_.y; ++y) {
        open.clear();
        for (int x = 0; x < grid_.x;) {
            if (!mask[static_cast<size_t>(y * grid_.x + x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < grid_.x && mask[static_cast<size_t>(y * grid_.x + x)]) ++x;
            // The last column and row may be partial: a 100 pixel wide screen has 4 columns, the
            // last only 100 - 96 = 4 pixels wide.
            const int px = start * kTile, pw = std::min(x * kTile, screen_.x) - px;
            const int py = y * kTile, ph = std::min((y + 1) * kTile, screen_.y) - py;
            bool grown = false;
            for (const size_t i : openBelow) {
                glm::ivec4& r = out[i];
                // Only the same left edge and width may merge, otherwise the grown rectangle would
                // take in unmarked tiles or miss marked ones.
                if (r.x == px && r.z == pw && r.y + r.w == py) {
                    r.w += ph;
                    open.push_back(i);
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                open.push_back(out.size());
                out.emplace_back(px, py, pw, ph);
            }
        }
        // This row's rectangles become the candidates for the next row; the old list is cleared
        // there and its storage reused.
        std::swap(open, openBelow);
    }
}

void OverlayChanges::Update(const std::vector<const DrawList2D*>& lists, glm::ivec2 screen) {
    const bool resized = screen != screen_;
    screen_ = screen;
    grid_ = (screen + kTile - 1) / kTile;
    current_.clear();
    for (const DrawList2D* list : lists) {
        for (const Quad2D& q : list->quads()) current_.push_back(Describe(q));
    }
    const size_t tiles = static_cast<size_t>(grid_.x) * static_cast<size_t>(grid_.y);
    // After a resize every tile starts as changed, which makes the comparison below needless.
    changedMask_.assign(tiles, resized ? 1 : 0);
    coveredMask_.assign(tiles, 0);
    for (const Record& r : current_) Mark(coveredMask_, r.tiles);
    if (!resized) {
        // In list order: a quad that differs from the one in its place last frame changes
        // where it was and where it is now (order matters for blending, so a quad put in or
        // taken out changes everything after it).
        const size_t common = std::min(last_.size(), current_.size());
        for (size_t i = 0; i < common; ++i) {
            if (Same(last_[i], current_[i])) continue;
            Mark(changedMask_, last_[i].tiles);
            Mark(changedMask_, current_[i].tiles);
        }
        for (size_t i = common; i < last_.size(); ++i) Mark(changedMask_, last_[i].tiles);
        for (size_t i = common; i < current_.size(); ++i) Mark(changedMask_, current_[i].tiles);
    }
    // This frame's records become the base for the next call, so the swap has to come after the
    // comparison.
    std::swap(last_, current_);
    ToRects(coveredMask_, covered_);
    ToRects(changedMask_, changed_);
    if (changed_.size() > kMostChangedRects) {
        // The bounding box starts inverted, lo at the far corner and hi at 0, so the first
        // rectangle sets both.
        glm::ivec2 lo(screen_), hi(0);
        for (const glm::ivec4& r : changed_) {
            lo = glm::min(lo, glm::ivec2(r.x, r.y));
            hi = glm::max(hi, glm::ivec2(r.x + r.z, r.y + r.w));
        }
        changed_.assign(1, glm::ivec4(lo, hi - lo));
    }
}

}  // namespace np
