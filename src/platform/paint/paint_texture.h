#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/texel_counter.h"
#include "platform/render/texture.h"

namespace np {

// A texture that takes paint, with the counters that watch it. Every write of the painting
// facility goes through a Writer, which keeps each counter current from the texels it changes
// and marks the changed rectangle dirty once, so the renderer uploads only that rectangle and
// nothing walks the whole texture per frame. The texture itself is an ordinary np::Texture:
// materials show it as their paint layer, and it is shared by every receiver of an atlas.
//
// Code that writes the texture directly (Texture::SetPixel, mutablePixels) is noticed by its
// revision: the counters count afresh before the next paint step or count read.
class PaintTexture {
public:
    explicit PaintTexture(std::shared_ptr<Texture> texture);
    // A new clear texture; paint layers clamp at their edges.
    static std::shared_ptr<PaintTexture> Create(const std::string& name, int width, int height, Rgba8 fill = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& name() const { return texture_->name(); }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

    // --- Counters ---------------------------------------------------------------------------
    // A new counter, counted at once. The mask holds one byte per texel (width * height); a
    // mask of any other size is an error (logged) and gives no counter. A texture keeps at
    // most kMaxCounters counters (brush loops keep them in registers).
    static constexpr int kMaxCounters = 8;
    TexelCounter* AddCounter(const TexelCountRule& rule,
                             std::shared_ptr<const std::vector<std::uint8_t>> mask = nullptr);
    void RemoveCounter(const TexelCounter* counter);
    int counterCount() const { return static_cast<int>(counters_.size()); }
    // Counts afresh only when the texture was changed behind the facility's back; otherwise
    // costs a comparison.
    void SyncCounters() const;

    // --- Whole-texture writes ---------------------------------------------------------------
    // Both do nothing once the pixels are released (the copy says so in the log).
    void Clear(Rgba8 value);
    // Copies a picture, scaled by nearest texel when the sizes differ (a worn-polish picture
    // laid on a layer's paint texture).
    void CopyFrom(const Texture& picture);

    // Changes texels one by one. A texture whose pixels were released gives a writer of width
    // 0 and no rows: painters check writable() first and paint nothing. Counters and the dirty rectangle are brought up to date as
    // texels change and when the writer finishes (at the latest when it goes out of scope).
    class Writer {
    public:
        explicit Writer(PaintTexture& target);
        ~Writer() { Finish(); }
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        int width() const { return width_; }
        bool writable() const { return pixels_ != nullptr; }
        // The texels of row y; brush loops that write through it report with NoteChanged and
        // keep the counters with TexelCounter::Probe / Add.
        std::uint8_t* row(int y) {
            return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
        }
        const std::vector<std::unique_ptr<TexelCounter>>& counters() const { return target_->counters_; }
        void NoteChanged(int x0, int y0, int x1, int y1, int texels) {
            if (texels <= 0) return;
            minX_ = std::min(minX_, x0);
            maxX_ = std::max(maxX_, x1);
            minY_ = std::min(minY_, y0);
            maxY_ = std::max(maxY_, y1);
            changed_ += texels;
        }

        // The texel at (x, y), which must be inside the texture.
        const std::uint8_t* texel(int x, int y) const {
            return pixels_ +
                   (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        }
        // Sets texel (x, y) (inside the texture); false when it already had that value.
        bool Write(int x, int y, const std::uint8_t value[4]) {
            const std::size_t index =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
            std::uint8_t* p = pixels_ + index * 4;
            if (std::memcmp(p, value, 4) == 0) return false;
            for (const auto& counter : target_->counters_) counter->Update(index, p, value);
            std::memcpy(p, value, 4);
            NoteChanged(x, y, x, y, 1);
            return true;
        }
        int changed() const { return changed_; }
        // The rectangle of texels changed so far.
        TexelRect changedRect() const;
        void Finish();

    private:
        PaintTexture* target_;
        std::uint8_t* pixels_;
        int width_;
        int minX_, minY_, maxX_ = -1, maxY_ = -1;
        int changed_ = 0;
        bool finished_ = false;
    };

private:
    void NoteOwnChange() const { knownRevision_ = texture_->revision(); }
    void RecountAll() const;

    std::shared_ptr<Texture> texture_;
    std::vector<std::unique_ptr<TexelCounter>> counters_;
    mutable std::uint64_t knownRevision_ = 0;
};

}  // namespace np
