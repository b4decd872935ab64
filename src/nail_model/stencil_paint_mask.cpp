/*
 * Lets the brush paint the nails through a stencil's open area and measures how much of that area
 * is done. Apply points the area's receiver at the nails' own paint texture, averages the colour
 * now showing there, and derives from it and the target colour a rule for which texels count as
 * painted. A counter on the texture applies that rule within the mask, and Update turns its count
 * into progress and a single finish event. Release ends painting and counting but leaves the paint
 * as it is.
 */
#include "nail_model/stencil_paint_mask.h"

#include <algorithm>
#include <cmath>

#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_texture.h"
#include "platform/paint/uv_mask.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace NailArt {

namespace {
float Channel(const np::Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
// Below this difference in every channel the stencil's colour cannot be told from what is
// under it; the stencil then counts any paint at all.
constexpr float kLeastTellableDifference = 0.08f;
}  // namespace

// Picks the colour channel that changes most and puts the threshold halfway. For a target of (0.9,
// 0.1, 0.1) over white, green and blue both differ by 0.9 and green, met first, wins; the
// threshold is 0.55 and texels below it count.
np::TexelCountRule StencilPaintMask::RuleFor(np::Color target, np::Color before) {
    int best = -1;
    float bestDifference = kLeastTellableDifference;
    for (int c = 0; c < 3; ++c) {
        const float d = std::fabs(Channel(target, c) - Channel(before, c));
        if (d > bestDifference) {
            bestDifference = d;
            best = c;
        }
    }
    np::TexelCountRule rule;
    if (best < 0) return rule;  // alpha above one half: any paint
    rule.channel = best;
    rule.threshold = 0.5f * (Channel(target, best) + Channel(before, best));
    rule.comparison = Channel(target, best) > Channel(before, best) ? np::TexelCountRule::Comparison::Above
                                                                    : np::TexelCountRule::Comparison::Below;
    return rule;
}

bool StencilPaintMask::Apply(const std::shared_ptr<np::PaintTexture>& nailPaint, np::Color target) {
    // Drops the counter of an earlier Apply while paint_ still points to the texture that holds
    // it.
    Release();
    auto* receiver = gameObject().GetComponent<np::PaintReceiver>();
    const std::shared_ptr<np::Mesh> mesh = receiver ? receiver->mesh() : nullptr;
    if (!receiver || !mesh || !nailPaint || !nailPaint->texture()->hasPixels()) {
        np::Log::Error("stencil \"" + gameObject().name() + "\": " +
                       (!nailPaint ? std::string("the nails have no paint texture")
                        : !nailPaint->texture()->hasPixels()
                            ? std::string("the nails' paint is finished and kept only for drawing")
                                   : std::string("the open area has no paint receiver with a mesh")) +
                       "; this stencil masks nothing and cannot be completed by painting");
        return false;
    }
    // The open area draws nothing itself: the paint shows on the nails.
    if (auto* renderer = gameObject().GetComponent<np::MeshRenderer>()) renderer->SetEnabled(false);
    receiver->showPaint = false;
    receiver->SetPaintTexture(nailPaint);
    paint_ = nailPaint;

    auto mask = std::make_shared<std::vector<std::uint8_t>>(MeshTexelMask(*mesh, nailPaint->width(), nailPaint->height()));
    // What the open area shows now, on average: the base coat and the layers before.
    const std::vector<std::uint8_t>& px = nailPaint->texture()->pixels();
    double sum[3] = {0.0, 0.0, 0.0};
    openTexels_ = 0;
    // The mask has one entry per texel and the pixels four bytes per texel, hence the i * 4.
    for (std::size_t i = 0; i < mask->size(); ++i) {
        if (!(*mask)[i]) continue;
        ++openTexels_;
        for (int c = 0; c < 3; ++c) sum[c] += px[i * 4 + static_cast<std::size_t>(c)];
    }
    // At least 1, so that a mask with no open texels does not divide by zero.
    const double n = std::max<double>(1.0, static_cast<double>(openTexels_));
    const np::Color before{static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
                           static_cast<float>(sum[2] / n / 255.0), 1.0f};
    rule_ = RuleFor(target, before);
    counter_ = nailPaint->AddCounter(rule_, mask);
    if (!counter_) {
        np::Log::Error("stencil \"" + gameObject().name() + "\": the nails' paint texture takes no more counters; "
                       "this stencil cannot be completed by painting");
    }
    // Texels that pass before any painting are the baseline, which coverage() takes off so that
    // they earn no progress.
    alreadyPassing_ = counter_ ? counter_->count() : 0;
    receiver->SetEnabled(true);
    applied_ = true;
    announced_ = false;
    return true;
}

void StencilPaintMask::Release() {
    if (auto* receiver = gameObject().GetComponent<np::PaintReceiver>()) receiver->SetEnabled(false);
    applied_ = false;
    RemoveCounter();
}

// Clearing counter_ makes a repeated call harmless and brings coverage() back to 0.
void StencilPaintMask::RemoveCounter() {
    if (counter_ && paint_) paint_->RemoveCounter(counter_);
    counter_ = nullptr;
}

float StencilPaintMask::coverage() const {
    if (!counter_) return 0.0f;
    paint_->SyncCounters();
    // With 1000 open texels, 200 passing at the start and 600 now, coverage is 400 / 800 = 0.5.
    // When nothing was left to paint, the area counts as fully covered.
    const double left = static_cast<double>(openTexels_) - alreadyPassing_;
    if (left <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp((counter_->count() - alreadyPassing_) / left, 0.0, 1.0));
}

void StencilPaintMask::Update() {
    if (!applied_ || !counter_) return;
    GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny();
    if (!game) return;
    const float share = coverage();
    // Progress is relative to the share needed: if completionShare were 0.8, a coverage of 0.4
    // would be raised as 0.5.
    game->OnCurrentActivityProgress.Raise(std::min(1.0f, share / completionShare));
    if (announced_ || share < completionShare) return;
    // Set before the event goes out, so later frames do not raise it again; Apply resets it.
    announced_ = true;
    if (!game->OnActivityFinishButWait.empty()) game->OnActivityFinishButWait.Raise();
}

}  // namespace NailArt
