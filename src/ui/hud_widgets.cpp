/*
 * Assembles HUD panels, labels and buttons from nested elements. Element creates an object under a
 * parent and gives it a rectangle; AddImage and AddRounded put a picture on it; RoundedLayer,
 * SoftShadow and Label build child layers from those steps, and ShadowedPanel and MakePillButton
 * stack the layers. Siblings draw in the order they are created, so the sequence of calls decides
 * what covers what. The returned references and pointers refer to parts of the created objects and
 * must not be used after those are destroyed.
 */
#include "ui/hud_widgets.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "ui/button_press_pop.h"
#include "ui/hud_look.h"

namespace UI::HudWidgets {

// The new object joins the parent's scene. Callers that stretch the element afterwards can leave
// the size at its default, as the stretch replaces it.
np::RectTransform& Element(np::Transform& parent, const std::string& name, glm::vec2 size) {
    np::GameObject& object = parent.gameObject().engine().CreateObject(name, &parent.gameObject().scene());
    object.transform().SetParent(&parent, false);
    auto* rect = object.AddComponent<np::RectTransform>();
    rect->SetSizeDelta(size);
    return *rect;
}

np::Image& AddImage(np::RectTransform& rect, std::shared_ptr<const np::Sprite> sprite, const np::Color& color,
                    bool takesTouches) {
    auto* image = rect.gameObject().AddComponent<np::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = takesTouches;
    return *image;
}

np::Image& AddRounded(np::RectTransform& rect, float radius, const np::Color& color, bool takesTouches) {
    np::Image& image = AddImage(rect, np::UiSprites::RoundedRect(radius), color, takesTouches);
    // Slicing keeps the corners at their own size while the middle stretches, so one radius suits
    // a rectangle of any larger size.
    image.sliced = true;
    return image;
}

np::Image& RoundedLayer(np::RectTransform& parent, const std::string& name, float radius, const np::Color& color,
                        float inset, glm::vec2 offset) {
    np::RectTransform& layer = Element(parent.transform(), name);
    layer.Stretch(inset);
    layer.SetAnchoredPosition(offset);
    return AddRounded(layer, radius, color);
}

np::Image& SoftShadow(np::RectTransform& under, float radius, float blur, glm::vec2 offset, const np::Color& color) {
    np::RectTransform& shadow = Element(under.transform(), under.gameObject().name() + ".Shadow");
    // The negative inset grows the shadow by `blur` on each side, leaving room for the fade: with
    // a blur of 14, a 220 by 80 element gets a 248 by 108 shadow.
    shadow.Stretch(-blur);
    shadow.SetAnchoredPosition(offset);
    np::Image& image = AddImage(shadow, np::UiSprites::SoftShadow(radius, blur), color);
    image.sliced = true;
    // The middle lies under the opaque element: not drawing it saves a layer of fill.
    image.fillCenter = false;
    return image;
}

np::Image& ShadowedPanel(np::Transform& parent, const std::string& name, glm::vec2 size, float radius,
                         const np::Color& color, float blur, glm::vec2 shadowOffset) {
    // A parent's picture is drawn before its children, so the shadow and the face are
    // siblings, shadow first.
    np::RectTransform& root = Element(parent, name, size);
    SoftShadow(root, radius, blur, shadowOffset, HudLook::kShadow);
    // The face is a child of the sized root, so to move or resize the panel, change the face's
    // parent and not the returned image.
    return RoundedLayer(root, name + ".Face", radius, color);
}

np::Text& Label(np::RectTransform& parent, const std::string& name, const std::string& text, float fontSize,
                const np::Color& color, bool bold) {
    np::RectTransform& rect = Element(parent.transform(), name);
    rect.Stretch(0.0f);
    auto* label = rect.gameObject().AddComponent<np::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    // Without wrapping the text stays on one line, so the caller must pick a font size that fits
    // the width.
    label->wrap = false;
    return *label;
}

PillButton MakePillButton(np::Transform& parent, const std::string& name, const PillStyle& style,
                          const std::string& text, std::shared_ptr<const np::Sprite> icon) {
    PillButton out;
    np::RectTransform& root = Element(parent, name, style.size);
    out.root = &root;
    // Half the height makes the ends full semicircles: 40 for the default height of 80.
    const float radius = style.size.y * 0.5f;
    SoftShadow(root, radius, 14.0f, {0.0f, -9.0f}, HudLook::kShadow);
    // The same shape as the face, moved down by 6, so a 6-unit lip of the edge colour shows
    // beneath it.
    RoundedLayer(root, name + ".Base", radius, style.edge, 0.0f, {0.0f, -6.0f});
    out.face = &RoundedLayer(root, name + ".Face", radius, style.face);
    // The shadow, base, shine, icon and label leave touches off, so the face is the one layer here
    // that catches them.
    out.face->raycastTarget = true;
    // The shine: a soft pale band across the top of the face.
    np::RectTransform& shine = Element(root.transform(), name + ".Shine");
    // Anchored to the upper half of the pill. At the default 220 by 80 that is 220 by 40, and the
    // size delta trims it to 184 by 32.
    shine.SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    shine.SetSizeDelta({-radius * 0.9f, -8.0f});
    shine.SetAnchoredPosition({0.0f, -2.0f});
    AddRounded(shine, style.size.y * 0.22f, np::Color{1.0f, 1.0f, 1.0f, 0.22f});

    const float iconSize = style.size.y * 0.52f;
    // Noted now because `icon` is moved from below and would be null by the time the label is
    // placed.
    const bool withIcon = icon != nullptr;
    if (withIcon) {
        np::RectTransform& iconRect = Element(root.transform(), name + ".Icon", glm::vec2(iconSize));
        iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        iconRect.SetAnchoredPosition({radius * 0.95f, 1.0f});
        out.icon = &AddImage(iconRect, std::move(icon), style.ink);
    }
    out.label = &Label(root, name + ".Label", text, style.fontSize, style.ink);
    if (withIcon) {
        // The label centres in the room the icon leaves.
        np::RectTransform& labelRect = out.label->rectTransform();
        // At the default height the icon's centre is at 38 and its half width is 20.8, so the
        // label loses 58.8 in width. Shifting it right by half of that, 29.4, puts its left edge
        // at the icon's right edge and keeps its right edge at the pill's.
        labelRect.SetSizeDelta({-(radius * 0.95f + iconSize * 0.5f), 0.0f});
        labelRect.SetAnchoredPosition({(radius * 0.95f + iconSize * 0.5f) * 0.5f, 1.0f});
    }
    out.label->shadow = true;
    // Derived from the edge colour at 70 percent brightness, so the text shadow follows whatever
    // style is passed in.
    out.label->shadowColor = np::Color{style.edge.r * 0.7f, style.edge.g * 0.7f, style.edge.b * 0.7f, 0.45f};
    out.label->shadowOffset = {0.0f, -2.0f};

    out.button = root.gameObject().AddComponent<np::Button>();
    out.button->targetGraphic = out.face;
    out.button->pressedColor = np::Color{0.9f, 0.9f, 0.9f, 1.0f};
    root.gameObject().AddComponent<ButtonPressPop>();
    return out;
}

}  // namespace UI::HudWidgets
