#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/texture.h"

namespace np {

// Which texels a counter counts: those whose `channel` (0 r, 1 g, 2 b, 3 a) is above the
// threshold (painting measures) or below it (wiping measures, with a mask so that texels no
// mesh uses stay out). The threshold is a share 0..1 of full; "above" is strict, so a
// threshold of 0 counts every texel with any paint.
struct TexelCountRule {
    enum class Comparison { Above, Below };
    int channel = 3;
    float threshold = 0.5f;
    Comparison comparison = Comparison::Above;

    friend bool operator==(const TexelCountRule&, const TexelCountRule&) = default;
};

// A counter kept by a paint texture: the number of texels passing the rule, inside the mask
// when there is one (one byte per texel, non-zero = inside). Writers report every texel they
// change, so the count is current without ever walking the texture again.
class TexelCounter {
public:
    TexelCounter(const TexelCountRule& rule, std::shared_ptr<const std::vector<std::uint8_t>> mask)
        : rule_(rule), mask_(std::move(mask)) {
        channel_ = rule.channel < 0 || rule.channel > 3 ? 3 : rule.channel;
        const float scaled = rule.threshold * 255.0f;
        // byte / 255 > t  <=>  byte > floor(255 t);  byte / 255 < t  <=>  byte < ceil(255 t)
        above_ = rule.comparison == TexelCountRule::Comparison::Above;
        if (std::isnan(scaled)) {
            cut_ = above_ ? 255 : 0;  // a NaN threshold counts nothing
        } else if (above_) {
            cut_ = scaled < -1.0f ? -1 : scaled > 255.0f ? 255 : static_cast<int>(std::floor(scaled));
        } else {
            cut_ = scaled < 0.0f ? 0 : scaled > 256.0f ? 256 : static_cast<int>(std::ceil(scaled));
        }
    }

    // What a brush loop needs to keep the count without reaching back into the counter.
    struct Probe {
        const std::uint8_t* mask = nullptr;  // none: every texel
        int channel = 3;
        int cut = 127;
        bool above = true;
        bool Passes(const std::uint8_t* texel) const {
            const int v = texel[channel];
            return above ? v > cut : v < cut;
        }
    };
    Probe probe() const { return {mask_ ? mask_->data() : nullptr, channel_, cut_, above_}; }
    // Applies the changes a writer summed up from its probe.
    void Add(int delta) { count_ += delta; }

    const TexelCountRule& rule() const { return rule_; }
    const std::shared_ptr<const std::vector<std::uint8_t>>& mask() const { return mask_; }
    int count() const { return count_; }

    bool Passes(const std::uint8_t* texel) const {
        const int v = texel[channel_];
        return above_ ? v > cut_ : v < cut_;
    }
    bool InMask(std::size_t texelIndex) const { return !mask_ || (*mask_)[texelIndex] != 0; }

    // One texel changed from `before` to `after`.
    void Update(std::size_t texelIndex, const std::uint8_t* before, const std::uint8_t* after) {
        if (!InMask(texelIndex)) return;
        count_ += static_cast<int>(Passes(after)) - static_cast<int>(Passes(before));
    }

    // Walks every texel; for tests, debugging and after a whole-texture change.
    int CountFromScratch(const Texture& texture) const {
        const std::vector<std::uint8_t>& px = texture.pixels();
        const std::size_t n = px.size() / 4;
        if (mask_ && mask_->size() != n) return 0;
        int total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (InMask(i) && Passes(&px[i * 4])) ++total;
        }
        return total;
    }
    void Recount(const Texture& texture) { count_ = CountFromScratch(texture); }

private:
    TexelCountRule rule_;
    std::shared_ptr<const std::vector<std::uint8_t>> mask_;
    int channel_ = 3;
    int cut_ = 127;
    bool above_ = true;
    int count_ = 0;
};

}  // namespace np
