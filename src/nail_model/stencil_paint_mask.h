#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/paint/texel_counter.h"
#include "platform/scene/component.h"

namespace np {
class PaintTexture;
}

namespace NailArt {

// The open area of a settled stencil (its "Negative" part). While applied, the brush's paint
// lands through it into the nails' own paint texture, and only there: the open area's mesh is
// laid out in the nails' atlas, so its receiver covers exactly the open texels and every
// closed one stays as it was. It also measures the stencil: the share of its open texels that
// have taken the stencil's colour, shown on the progress bar; past `completionShare` it asks
// for the player's confirmation (OnActivityFinishButWait), once.
//
// The colour is told by one channel: the one in which the stencil's colour differs most from
// what the open area showed when the stencil settled, cut half way between the two. Texels
// already on the colour's side then are left out of the share, so it starts at 0 whatever the
// earlier layers left there.
class StencilPaintMask : public np::Component {
public:
    float completionShare = 0.9f;

    // Starts masking onto `nailPaint` and measuring against `target`. False (logged) when the
    // open area has no receiver or mesh to work with.
    bool Apply(const std::shared_ptr<np::PaintTexture>& nailPaint, np::Color target);
    // Takes no more paint and stops measuring; what is painted stays on the nails.
    void Release();

    bool applied() const { return applied_; }
    bool announced() const { return announced_; }
    // Share 0..1 of the open texels in the stencil's colour.
    float coverage() const;
    int openTexels() const { return static_cast<int>(openTexels_); }
    const np::TexelCountRule& rule() const { return rule_; }

    // The counting rule for a colour laid over texels that show `before` on average.
    static np::TexelCountRule RuleFor(np::Color target, np::Color before);

protected:
    void Update() override;
    void OnDestroy() override { RemoveCounter(); }

private:
    void RemoveCounter();

    std::shared_ptr<np::PaintTexture> paint_;
    np::TexelCounter* counter_ = nullptr;
    np::TexelCountRule rule_;
    std::size_t openTexels_ = 0;
    int alreadyPassing_ = 0;
    bool applied_ = false;
    bool announced_ = false;
};

}  // namespace NailArt
