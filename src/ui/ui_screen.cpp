/*
 * Switches a panel either through its own object or through its first child, fading that child in
 * when it has a CanvasGroup. The fade's id is kept in fadeTween_ so that a later Show or Hide can
 * cancel it before setting the opacity.
 */
#include "ui/ui_screen.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

namespace UI {

namespace {
constexpr float kDefaultFadeSeconds = 0.5f;
}

np::GameObject* UiScreen::Content() const {
    np::Transform* child = transform().GetChild(0);
    if (!child) {
        np::Log::Error("panel \"" + name() + "\" shows its first child, but it has no children");
        return nullptr;
    }
    return &child->gameObject();
}

void UiScreen::StopFade() {
    if (fadeTween_ == np::kNoTween) return;
    if (np::Tweener* tweener = np::Tweener::Find(gameObject().engine())) tweener->Cancel(fadeTween_);
    fadeTween_ = np::kNoTween;
}

void UiScreen::Show() { Show(kDefaultFadeSeconds); }

void UiScreen::Show(float duration) {
    if (!isChildBasedHierarchy) {
        gameObject().SetActive(true);
        return;
    }
    np::GameObject* content = Content();
    if (!content) return;
    content->SetActive(true);
    np::CanvasGroup* group = content->GetComponent<np::CanvasGroup>();
    if (!group) return;
    // A fade left from an earlier Show would go on writing alpha alongside the new one.
    StopFade();
    group->alpha = 0.0f;
    np::Tweener* tweener = np::Tweener::Find(gameObject().engine());
    if (!tweener) {
        np::Log::Error("panel \"" + name() + "\": no Tweener exists for this engine, so the fade is skipped");
        // Alpha was just set to 0, so without this the panel would be on but invisible.
        group->alpha = 1.0f;
        return;
    }
    fadeTween_ = np::UiTweens::Fade(*tweener, *group, 1.0f, duration);
}

void UiScreen::Hide() {
    if (!isChildBasedHierarchy) {
        gameObject().SetActive(false);
        return;
    }
    np::GameObject* content = Content();
    if (!content) return;
    StopFade();
    if (np::CanvasGroup* group = content->GetComponent<np::CanvasGroup>()) group->alpha = 1.0f;
    content->SetActive(false);
}

}  // namespace UI
