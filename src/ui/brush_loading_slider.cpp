/*
 * Builds the loading bar as a panel, a track and a fill nested in each other, and returns its
 * slider empty and hidden, so the brush only has to show it and set its value.
 */
#include "ui/brush_loading_slider.h"

#include "game_core/vocabulary/tags_and_layers.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "ui/hud_look.h"
#include "ui/hud_widgets.h"

namespace UI {

using namespace HudWidgets;
namespace Look = HudLook;

np::Slider& BuildBrushLoadingSlider(np::RectTransform& hud) {
    np::Image& face = ShadowedPanel(hud.transform(), Enums::Tags::BrushLoadingSlider, {236.0f, 44.0f}, 22.0f, Look::kCream, 10.0f,
                                    {0.0f, -3.0f});
    // The panel helper returns the inner face, so the placement, tag and slider go on its parent,
    // which is the whole widget.
    np::RectTransform& root = *face.rectTransform().parentRect();
    root.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    root.SetPivot({0.5f, 1.0f});
    // The progress bar ends 136 below the top edge (18 + 118), which leaves a gap of 14.
    root.SetAnchoredPosition({0.0f, -150.0f});

    np::RectTransform& track = Element(face.rectTransform().transform(), "BrushLoadingSlider.Track");
    track.Stretch(9.0f);
    AddRounded(track, 13.0f, Look::kBlush);
    np::RectTransform& fill = Element(track.transform(), "BrushLoadingSlider.Fill");
    fill.Stretch(0.0f);
    AddRounded(fill, 13.0f, Look::kMint);

    root.gameObject().SetTag(Enums::Tags::BrushLoadingSlider);
    auto* slider = root.gameObject().AddComponent<np::Slider>();
    slider->fillRect = &fill;
    slider->interactable = false;
    slider->SetValueWithoutNotify(0.0f);
    slider->Hide();
    return *slider;
}

}  // namespace UI
