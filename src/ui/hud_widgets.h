#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/math/color.h"

namespace np {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace np

// Builders for the HUD's look: rounded pastel panels over soft shadows, chunky pill buttons
// with a darker base (the "pressable" edge of phone-game buttons) and a shine, and labels in
// the rounded font. They only assemble interface elements; behaviour is the caller's.
namespace UI::HudWidgets {

// A new element under `parent`, centred in it with this size.
np::RectTransform& Element(np::Transform& parent, const std::string& name, glm::vec2 size = glm::vec2(100.0f));
// A picture filling its rectangle (plain colour without a sprite). Pictures take touches only
// when asked: decoration must not stop the tools underneath.
np::Image& AddImage(np::RectTransform& rect, std::shared_ptr<const np::Sprite> sprite, const np::Color& color,
                    bool takesTouches = false);
// A rounded rectangle (nine-sliced) of that corner radius.
np::Image& AddRounded(np::RectTransform& rect, float radius, const np::Color& color, bool takesTouches = false);
// A child that stretches over `parent` inset by `inset` (negative grows it), drawn as a
// rounded rectangle.
np::Image& RoundedLayer(np::RectTransform& parent, const std::string& name, float radius, const np::Color& color,
                        float inset = 0.0f, glm::vec2 offset = glm::vec2(0.0f));
// A soft drop shadow under a rounded element: a child grown by `blur`, nudged by `offset`.
// Put it first among the element's children so everything else draws over it; the element
// must be opaque, as the shadow's middle is left out.
np::Image& SoftShadow(np::RectTransform& under, float radius, float blur, glm::vec2 offset,
                      const np::Color& color);
// A rounded panel over its soft shadow: an element of that size holding the shadow and then
// the face (stretched over it, so resizing the element resizes both). Returns the face;
// put the panel's content under the face.
np::Image& ShadowedPanel(np::Transform& parent, const std::string& name, glm::vec2 size, float radius,
                         const np::Color& color, float blur, glm::vec2 shadowOffset);
// A label stretched over its parent (inset), in the rounded font.
np::Text& Label(np::RectTransform& parent, const std::string& name, const std::string& text, float fontSize,
                const np::Color& color, bool bold = true);

struct PillStyle {
    glm::vec2 size{220.0f, 80.0f};
    np::Color face;
    np::Color edge;  // the darker base under the face
    np::Color ink = np::Color::White();
    float fontSize = 34.0f;
};

// A chunky pill button: shadow, base, face (the element that takes the touch), shine, an
// optional icon on the left and a label. The Button sits on the root, tinting the face.
struct PillButton {
    np::RectTransform* root = nullptr;
    np::Button* button = nullptr;
    np::Image* face = nullptr;
    np::Image* icon = nullptr;  // null without an icon
    np::Text* label = nullptr;
};
PillButton MakePillButton(np::Transform& parent, const std::string& name, const PillStyle& style,
                          const std::string& text, std::shared_ptr<const np::Sprite> icon);

}  // namespace UI::HudWidgets
