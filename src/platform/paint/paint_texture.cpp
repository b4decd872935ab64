/*
 * Keeps a texture and its texel counters in step by remembering the last texture revision the
 * counts account for. A revision that differs from the remembered one means the pixels were
 * changed elsewhere, and the counters are then recounted in full. Whole-texture writes recount
 * everything, while a Writer starts from synced counts, lets them follow texel by texel, and on
 * finishing marks one rectangle changed and records the new revision.
 */
#include "platform/paint/paint_texture.h"

#include <algorithm>
#include <limits>

#include "platform/log/log.h"

namespace np {

PaintTexture::PaintTexture(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (!texture_) {
        Log::Error("PaintTexture: no texture given; painting into an empty 0x0 texture instead");
        texture_ = std::make_shared<Texture>("PaintTexture (missing)", 0, 0);
    }
    NoteOwnChange();
}

std::shared_ptr<PaintTexture> PaintTexture::Create(const std::string& name, int width, int height, Rgba8 fill) {
    auto texture = std::make_shared<Texture>(name, width, height, fill);
    texture->wrap = Texture::Wrap::Clamp;
    return std::make_shared<PaintTexture>(std::move(texture));
}

// The returned pointer is owned by this texture and dangles once RemoveCounter erases that counter
// or the texture is destroyed.
TexelCounter* PaintTexture::AddCounter(const TexelCountRule& rule,
                                       std::shared_ptr<const std::vector<std::uint8_t>> mask) {
    const std::size_t texels = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
    if (mask && mask->size() != texels) {
        Log::Error("PaintTexture \"" + name() + "\": counter mask has " + std::to_string(mask->size()) +
                   " entries for " + std::to_string(texels) + " texels; no counter added");
        return nullptr;
    }
    if (counterCount() >= kMaxCounters) {
        Log::Error("PaintTexture \"" + name() + "\": already has " + std::to_string(kMaxCounters) +
                   " counters; no counter added");
        return nullptr;
    }
    // Brings the older counters up to date first, so only the new one needs counting below.
    SyncCounters();
    counters_.push_back(std::make_unique<TexelCounter>(rule, std::move(mask)));
    counters_.back()->Recount(*texture_);
    return counters_.back().get();
}

void PaintTexture::RemoveCounter(const TexelCounter* counter) {
    std::erase_if(counters_, [counter](const std::unique_ptr<TexelCounter>& c) { return c.get() == counter; });
}

void PaintTexture::SyncCounters() const {
    if (texture_->revision() == knownRevision_) return;
    RecountAll();
}

// The early return leaves the known revision alone, so a later sync with a differing revision
// comes back here.
void PaintTexture::RecountAll() const {
    // Without pixels the counts stay what they were when the picture was final.
    if (!texture_->hasPixels()) return;
    for (const auto& counter : counters_) counter->Recount(*texture_);
    NoteOwnChange();
}

void PaintTexture::Clear(Rgba8 value) {
    texture_->Fill(value);
    RecountAll();
}

void PaintTexture::CopyFrom(const Texture& picture) {
    const int w = width();
    const int h = height();
    if (picture.width() <= 0 || picture.height() <= 0) {
        Log::Error("PaintTexture \"" + name() + "\": cannot copy the empty picture \"" + picture.name() +
                   "\"; texture left as it was");
        return;
    }
    if (!texture_->hasPixels() || !picture.hasPixels()) {
        Log::Error("PaintTexture \"" + name() + "\": cannot copy \"" + picture.name() + "\", " +
                   (texture_->hasPixels() ? "whose" : "this texture's") +
                   " pixels are kept only for drawing; texture left as it was");
        return;
    }
    const std::vector<std::uint8_t>& src = picture.pixels();
    std::uint8_t* dst = texture_->mutablePixels();
    for (int y = 0; y < h; ++y) {
        // Scales by integer division, so sy stays below the picture's height: with 4 source rows
        // and h = 8, y = 5 reads row 2. The product is taken in 64 bits so it cannot overflow an
        // int.
        const int sy = static_cast<int>(static_cast<long long>(y) * picture.height() / h);
        for (int x = 0; x < w; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * picture.width() / w);
            std::memcpy(dst + (static_cast<std::size_t>(y) * w + x) * 4,
                        &src[(static_cast<std::size_t>(sy) * picture.width() + sx) * 4], 4);
        }
    }
    // Must come before the recount, which records the revision as known.
    texture_->MarkChanged();
    RecountAll();
}

PaintTexture::Writer::Writer(PaintTexture& target)
    : target_(&target),
      pixels_(target.texture_->mutablePixels()),
      width_(pixels_ ? target.width() : 0),
      minX_(std::numeric_limits<int>::max()),
      minY_(std::numeric_limits<int>::max()) {
    // Counters take only differences while writing, so they must start from a current count;
    // Finish would otherwise record a stale one as known.
    target.SyncCounters();
}

TexelRect PaintTexture::Writer::changedRect() const {
    if (changed_ == 0) return {};
    // Both limits are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return {minX_, minY_, maxX_ - minX_ + 1, maxY_ - minY_ + 1};
}

// Runs once; the destructor's call after an explicit one does nothing. With no texel changed, the
// texture is not marked.
void PaintTexture::Writer::Finish() {
    if (finished_) return;
    finished_ = true;
    if (changed_ == 0) return;
    target_->texture_->MarkChanged(changedRect());
    target_->NoteOwnChange();
}

}  // namespace np
