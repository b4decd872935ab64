#include "platform/render/gl/overlay_atlas.h"

#include <cstring>

#include "platform/render/texture.h"

namespace np::gl {

OverlayAtlas::~OverlayAtlas() {
    if (id_) glDeleteTextures(1, &id_);
}

bool OverlayAtlas::Accepts(const Texture& texture) {
    return !texture.mipmaps && texture.width() > 0 && texture.height() > 0 && texture.width() <= kMaxSide &&
           texture.height() <= kMaxSide;
}

void OverlayAtlas::BeginFrame() {
    ++frame_;
    frameArea_ = 0;
    frameUsed_.clear();
    emptiedThisFrame_ = false;
}

std::optional<OverlayAtlas::Placement> OverlayAtlas::Place(const std::shared_ptr<const Texture>& texture,
                                                           UploadStats& stats) {
    if (!texture || !Accepts(*texture)) return std::nullopt;
    const Texture* key = texture.get();
    const int width = texture->width();
    const int height = texture->height();
    const int wrap = static_cast<int>(texture->wrap);
    if (auto it = entries_.find(key); it != entries_.end()) {
        Entry& entry = it->second;
        if (entry.width == width && entry.height == height) {
            // The same picture, or a new one of the same size where a dead one lived: in place.
            if (entry.source.lock() != texture || entry.revision != texture->revision() || entry.wrap != wrap) {
                entry.source = texture;
                entry.revision = texture->revision();
                entry.wrap = wrap;
                Upload(*texture, entry, stats);
            }
            MarkUsed(key, entry);
            return PlacementOf(entry);
        }
        // A new picture of another size at a dead one's address; the old block stays unused
        // until the next emptying.
        entries_.erase(it);
    }
    int x = 0;
    int y = 0;
    if (!Allocate(width + 2, height + 2, x, y)) {
        // Emptying helps only when blocks are held by pictures this frame has not used.
        if (emptiedThisFrame_ || allocatedArea_ <= frameArea_) return std::nullopt;
        EmptyKeepingThisFrame(stats);
        if (!Allocate(width + 2, height + 2, x, y)) return std::nullopt;
    }
    Entry& entry = entries_[key];
    entry = Entry{texture, x, y, width, height, texture->revision(), wrap, -1};
    Upload(*texture, entry, stats);
    MarkUsed(key, entry);
    return PlacementOf(entry);
}

std::optional<OverlayAtlas::Placement> OverlayAtlas::Find(const Texture* texture) const {
    auto it = entries_.find(texture);
    if (it == entries_.end() || it->second.frame != frame_) return std::nullopt;
    return PlacementOf(it->second);
}

bool OverlayAtlas::Allocate(int width, int height, int& x, int& y) {
    // The lowest shelf the block fits on; a new shelf rather than one more than twice as tall,
    // while there is room for it.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height >= height && kSize - s.used >= width && (!best || s.height < best->height)) best = &s;
    }
    const bool roomBelow = shelvesEnd_ + height <= kSize && width <= kSize;
    if ((!best || best->height > 2 * height) && roomBelow) {
        shelves_.push_back({shelvesEnd_, height, 0});
        shelvesEnd_ += height;
        best = &shelves_.back();
    }
    if (!best) return false;
    x = best->used;
    y = best->y;
    best->used += width;
    allocatedArea_ += static_cast<std::int64_t>(width) * height;
    return true;
}

void OverlayAtlas::MarkUsed(const Texture* key, Entry& entry) {
    if (entry.frame == frame_) return;
    entry.frame = frame_;
    frameArea_ += static_cast<std::int64_t>(entry.width + 2) * (entry.height + 2);
    frameUsed_.push_back(key);
}

void OverlayAtlas::EmptyKeepingThisFrame(UploadStats& stats) {
    std::vector<std::shared_ptr<const Texture>> keep;
    keep.reserve(frameUsed_.size());
    for (const Texture* key : frameUsed_) {
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.frame != frame_) continue;
        if (auto texture = it->second.source.lock()) keep.push_back(std::move(texture));
    }
    entries_.clear();
    shelves_.clear();
    shelvesEnd_ = 0;
    allocatedArea_ = 0;
    frameArea_ = 0;
    frameUsed_.clear();
    emptiedThisFrame_ = true;
    ++emptyings_;
    for (const auto& texture : keep) Place(texture, stats);
}

void OverlayAtlas::Upload(const Texture& texture, const Entry& entry, UploadStats& stats) {
    if (id_ == 0) {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    // The framed block: the frame repeats the edge texel, or the opposite edge for a repeating
    // picture, just as its own texture's wrap mode would have sampled beyond the edge.
    const int w = entry.width;
    const int h = entry.height;
    const int bw = w + 2;
    const int bh = h + 2;
    const bool repeat = texture.wrap == Texture::Wrap::Repeat;
    staging_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4);
    const std::uint8_t* pixels = texture.pixels().data();
    for (int by = 0; by < bh; ++by) {
        const int sy = by == 0 ? (repeat ? h - 1 : 0) : by == bh - 1 ? (repeat ? 0 : h - 1) : by - 1;
        const std::uint8_t* src = pixels + static_cast<size_t>(sy) * static_cast<size_t>(w) * 4;
        std::uint8_t* dst = &staging_[static_cast<size_t>(by) * static_cast<size_t>(bw) * 4];
        std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
        std::memcpy(dst, src + (repeat ? static_cast<size_t>(w - 1) * 4 : 0), 4);
        std::memcpy(dst + static_cast<size_t>(bw - 1) * 4, src + (repeat ? 0 : static_cast<size_t>(w - 1) * 4), 4);
    }
    // Rows as stored, the first row of the block being the upper one, as GpuTextureCache does;
    // RGBA8 rows are whole words, so the default alignment of 4 holds.
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.x, entry.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, staging_.data());
    ++stats.textureUploads;
    stats.texelsUploaded += static_cast<std::int64_t>(bw) * bh;
}

OverlayAtlas::Placement OverlayAtlas::PlacementOf(const Entry& entry) {
    // GL row r of the atlas holds row r of the blocks; the overlay shader samples at v' = 1 - v,
    // so v = 1 (the picture's top) must land on the picture's first row, entry.y + 1.
    const float size = static_cast<float>(kSize);
    Placement p;
    p.scale = glm::vec2(static_cast<float>(entry.width), static_cast<float>(entry.height)) / size;
    p.offset = glm::vec2(static_cast<float>(entry.x + 1) / size,
                         1.0f - static_cast<float>(entry.y + 1 + entry.height) / size);
    return p;
}

}  // namespace np::gl
