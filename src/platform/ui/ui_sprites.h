#pragma once

#include <memory>

#include "platform/ui/sprite.h"

namespace np {

// Procedural pictures for the pastel interface look, made once on first use and shared:
// white shapes with smooth edges, tinted by the image colour. Sizes are canvas units; the
// textures hold two texels per unit so edges stay smooth on screens larger than the layout.
namespace UiSprites {

inline constexpr float kTexelsPerUnit = 2.0f;

// A rounded rectangle for nine-slice images (`sliced = true`): any size, corners of `radius`.
// A radius of half the height gives a pill.
std::shared_ptr<const Sprite> RoundedRect(float radius);
// A soft drop shadow of a rounded rectangle, for a nine-slice image drawn behind a panel:
// the shadow's shape is the image rectangle shrunk by `blur` on every side, fading out over
// `blur` units around that edge. Size the shadow image `blur` larger than its panel on each
// side (RectTransform::Stretch(-blur) under the panel), offset it a little downwards, and set
// `fillCenter = false` when the panel is opaque: the hidden middle then costs nothing to draw.
std::shared_ptr<const Sprite> SoftShadow(float radius, float blur);
// A filled disc of that diameter (a plain image; stretch it for ellipses).
std::shared_ptr<const Sprite> Circle(float diameter);
// A ring: a disc with a hole, `thickness` wide (radial progress indicators).
std::shared_ptr<const Sprite> Ring(float diameter, float thickness);

// Drops every cached picture (tests; the next call makes them again).
void ClearCache();

}  // namespace UiSprites

}  // namespace np
