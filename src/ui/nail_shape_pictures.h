#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/math/color.h"

namespace np {
struct Sprite;
}

// Pictures of the nail shapes for the shape list and the customer's order: a fingertip seen
// from above with its nail in the shape's outline, drawn from the same outline the 3D nails
// are built from, so the button shows exactly the nails the choice puts on the hands.
namespace UI::NailShapePictures {

// Every shape picture has this size (units), portrait like a fingertip.
inline constexpr glm::vec2 kPictureSize{64.0f, 96.0f};

// The bare nail of the shape named `identifier` ("Simple", "Square", "Squoval", "Stiletto");
// null for a name that is no nail outline.
std::shared_ptr<const np::Sprite> Thumbnail(const std::string& identifier);
// The same nail painted in `polish` (glossy, with a highlight).
std::shared_ptr<const np::Sprite> Painted(const std::string& identifier, const np::Color& polish);

}  // namespace UI::NailShapePictures
