#pragma once

#include "platform/math/color.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_rect.h"

namespace np {

// How an image shows only part of itself.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal fills use Left or Right, vertical fills Bottom or Top, and
// radial fills sweep round from the middle of the named edge.
enum class FillOrigin { Left, Right, Bottom, Top };

// The quad builders behind Image: plain, nine-slice, and the three fills. They write local
// quads for the rectangle `rect`; a null sprite draws plain colour.
namespace ImageGeometry {

void AppendSimple(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color);
// Corners keep their size; edges and centre stretch. Borders that do not fit are shrunk in
// proportion. Without `fillCenter` the middle piece is left out (soft shadows behind panels).
void AppendSliced(UiMesh& out, const UiRect& rect, const Sprite& sprite, const Color& color, bool fillCenter = true,
                  float borderScale = 1.0f);
// Cuts the quads from `first` on (all axis-aligned) down to `clip`, texture coordinates
// following; quads left empty are removed.
void ClipAxisAligned(UiMesh& mesh, size_t first, const UiRect& clip);
// The part of `rect` a horizontal or vertical fill of `amount` (0..1) keeps.
UiRect LinearFillRect(const UiRect& rect, FillMethod method, FillOrigin origin, float amount);
// A sweep of `amount` of a full turn around the centre, starting from the middle of the
// origin edge. Fully covered quarters are single quads; the quarter the sweep ends in is
// made of one triangle plus at most one quad, so the picture is never stretched.
void AppendRadial360(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color, float amount,
                     FillOrigin origin, bool clockwise);
// The largest rectangle of the sprite's proportions centred in `rect`.
UiRect PreserveAspect(const UiRect& rect, glm::vec2 spriteSize);

}  // namespace ImageGeometry

}  // namespace np
