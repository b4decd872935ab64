/*
 * Adds loading, a resting place and a stencil-based colour check to the polish brush through the
 * hooks NailPolish calls. While the held brush is over a nail, ReadyToPaint fills the loading time
 * frame by frame and holds back the paint until it is full; Released empties it for the next
 * stroke. A completed stencil starts a tween to the resting point.
 */
#include "tools/nail_art_brush.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/nail_stencils_manager.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"
#include "tools/offset_tool.h"

void NailArtBrush::Start() {
    NailPolish::Start();
    if (!brushLoadingSlider) {
        for (np::Slider* slider : engine().FindObjectsOfType<np::Slider>(true)) {
            if (slider->gameObject().CompareTag(Enums::Tags::BrushLoadingSlider)) brushLoadingSlider = slider;
        }
    }
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnStencilCompleted.Add(this, &NailArtBrush::GotoDefaultPosition);
        listensToStencils_ = true;
    }
}

void NailArtBrush::OnDisable() {
    NailPolish::OnDisable();
    ShowLoading(false);
    if (!listensToStencils_) return;
    listensToStencils_ = false;
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnStencilCompleted.Remove(this, &NailArtBrush::GotoDefaultPosition);
}

bool NailArtBrush::ReadyToPaint(float deltaTime) {
    if (loaded()) {
        ShowLoading(false);
        return true;
    }
    // With the default loading time of 1 and 60 frames a second, each frame adds 1.6 / 60 = 0.027,
    // so the bar is full after 38 frames, about 0.63 s, and painting starts on the frame after.
    // Sliding off the nail with the finger still down keeps what was gained.
    brushCurrentLoadingTime += kLoadingRate * deltaTime;
    if (np::Slider* slider = brushLoadingSlider.get()) slider->SetValue(brushCurrentLoadingTime / brushLoadingTime);
    ShowLoading(true);
    return false;
}

void NailArtBrush::Released() {
    brushCurrentLoadingTime = 0.0f;
    if (np::Slider* slider = brushLoadingSlider.get()) slider->SetValue(0.0f);
    ShowLoading(false);
}

void NailArtBrush::ShowLoading(bool show) {
    np::Slider* slider = brushLoadingSlider.get();
    // Callers repeat the same state frame after frame; only a real change gets past this line.
    if (!slider || slider->gameObject().activeSelf() == show) return;
    if (show) {
        slider->Show();
    } else {
        slider->Hide();
    }
}

bool NailArtBrush::PaintsTheWantedColour() const {
    // Judged by the colour on the bristles, the one that lands on the nails.
    const auto* stencils = NailArt::NailStencilsManager::InstanceIfAny();
    const Enums::ColorID wanted = stencils ? stencils->currentStencilTargetColor : Enums::ColorID::None;
    // None is ruled out first: without a stencil manager `wanted` is None too, and a brush with no
    // colour would match it.
    return paintingColorId != Enums::ColorID::None && paintingColorId == wanted;
}

void NailArtBrush::TouchedAt(const np::RaycastHit& hit) {
    if (np::GameObject* contact = PaintContact.get()) contact->transform().SetPosition(hit.point);
}

glm::vec3 NailArtBrush::RestingPoint() const {
    const auto* offset = gameObject().GetComponent<OffsetTool>();
    const float lift = offset ? offset->offsetValue.y : 0.0f;
    return {kRestingPoint.x, kRestingPoint.y + lift, kRestingPoint.z};
}

void NailArtBrush::GotoDefaultPosition(int /*stencilNumber*/) {
    np::Tweener& tweens = np::Tweener::Of(engine());
    _tweenId = tweens.Move(transform(), RestingPoint(), kReturnSeconds).SetEase(np::Ease::InSine);
}
