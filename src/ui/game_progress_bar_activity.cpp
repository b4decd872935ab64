/*
 * Takes one progress-bar icon through its life: Setup picks the grey and coloured sprites and
 * clears the display, StartActivity swaps in the coloured sprite and grows the highlight, and
 * CompleteActivity shows the tick and shrinks the highlight away. Setup has to come first, since
 * StartActivity uses the sprite it stored. No state flag is kept; isColored and isTicked read the
 * answer back from the scene objects.
 */
#include "ui/game_progress_bar_activity.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/tool_data.h"
#include "nail_model/color_data_manager.h"
#include "ui/design_preview_picture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "ui/hud_pictures.h"

namespace UI {

namespace {
constexpr float kSpringSeconds = 1.0f;
}

void GameProgressBarActivity::ScaleOf(np::GameObject* object, float from, float to) {
    if (!object) return;
    np::Transform& t = object->transform();
    np::Tweener* tweener = np::Tweener::Find(engine());
    if (tweener) tweener->CancelAll(*object);
    // The tween is given only its target, so the starting scale is set by hand, after older tweens
    // are cancelled and can no longer overwrite it.
    t.SetLocalScale(glm::vec3(from));
    if (!tweener) {
        // Without a tweener the object jumps straight to its end scale, so the state shown is
        // still right.
        t.SetLocalScale(glm::vec3(to));
        return;
    }
    tweener->Scale(t, to, kSpringSeconds).SetEase(np::Ease::Spring);
}

void GameProgressBarActivity::Setup(const GameLoop::ToolData& tool) {
    _greyscaleSprite = HudPictures::Icon(tool.greyScaleThumbnail);
    _coloredSprite = HudPictures::Icon(tool.coloredThumbnail);
    // The stencils' step shows the design the customer ordered.
    const GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny();
    const GameLoop::StencilDesignDataPerLevel* design =
        game && game->customerData ? game->customerData->stencilDesign : nullptr;
    // Replaces both tool icons chosen above, but only when a customer with a design is loaded.
    if (design && tool.currentActivityType == Enums::ActivityType::NailArt_StencilSelection) {
        const auto* colours = NailArt::ColorDataManager::InstanceIfAny();
        const NailArt::ColorStoreData* store = colours ? colours->colorStoreData.get() : nullptr;
        _greyscaleSprite = HudPictures::DesignPreview(*design, store, true);
        _coloredSprite = HudPictures::DesignPreview(*design, store, false);
    }
    if (np::Image* icon = activity.get()) icon->sprite = _greyscaleSprite;
    if (np::GameObject* highlight = baseBg.get()) {
        // A spring still running from the previous customer would scale the highlight up again
        // after the reset.
        if (np::Tweener* tweener = np::Tweener::Find(engine())) tweener->CancelAll(*highlight);
        highlight->transform().SetLocalScale(glm::vec3(0.0f));
    }
    if (np::GameObject* t = tick.get()) t->SetActive(false);
    SetProgress(0.0f);
}

void GameProgressBarActivity::StartActivity() {
    if (np::GameObject* t = tick.get()) t->SetActive(false);
    SetProgress(0.0f);
    ScaleOf(baseBg.get(), 0.0f, 1.0f);
    if (np::Image* icon = activity.get()) icon->sprite = _coloredSprite;
}

void GameProgressBarActivity::CompleteActivity() {
    SetProgress(0.0f);
    if (np::GameObject* t = tick.get()) {
        t->SetActive(true);
        ScaleOf(t, 0.0f, 1.0f);
    }
    if (np::GameObject* highlight = baseBg.get()) {
        // Shrinks from the present scale, so a highlight caught at 0.6 goes from 0.6 to 0 without
        // a jump.
        ScaleOf(highlight, highlight->transform().localScale().x, 0.0f);
    }
}

void GameProgressBarActivity::SetProgress(float fill) {
    if (np::Image* ring = progress.get()) ring->SetFillAmount(fill);
}

bool GameProgressBarActivity::isColored() const {
    const np::Image* icon = activity.get();
    // The null check matters before Setup, when an empty icon would otherwise equal the empty
    // coloured sprite.
    return icon && icon->sprite && icon->sprite == _coloredSprite;
}

bool GameProgressBarActivity::isTicked() const {
    const np::GameObject* t = tick.get();
    return t && t->activeSelf();
}

}  // namespace UI
