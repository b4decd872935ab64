// The HUD's shape list: one button per nail shape of the catalogue, with the customer's wish
// shown above them.
#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "nail_model/nail_art_data.h"
#include "nail_model/nail_art_state_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "ui/game_play_ui_panel.h"
#include "ui/nail_shape_pictures.h"
#include "ui/nail_shape_ui_button.h"

namespace UI {

using Enums::AbTestingManager;
using Enums::ActivityType;

namespace {
// Decides whether an activity opens the shape list. Cutting and shape selection do so regardless
// of the order; filing depends on the customer's tools.
bool OffersShapeChoice(const GameLoop::ToolData& tool) {
    switch (tool.currentActivityType) {
        case ActivityType::NailCutting:
        case ActivityType::NailArt_ShapeSelection:
            return true;
        case ActivityType::NailFiling: {
            // With the clipper in the order, the shape was chosen before the cut.
            const GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
            // An order with "NailCutter" gives false. Without a hub or customer data the result is
            // true, so filing then offers the list.
            return !(gm && gm->customerData && gm->customerData->HasToolDataNamed("NailCutter"));
        }
        default:
            return false;
    }
}
}  // namespace

void GamePlayUiPanel::ApplyShapeListControls(GameLoop::ToolData* tool) {
    // IsNailShapeSelected is static, so a choice made earlier keeps the list closed for every
    // panel until the flag is cleared. The list is activated here because SlideShapeList(true)
    // moves it but does not switch it on.
    if (tool && OffersShapeChoice(*tool) && !IsNailShapeSelected) {
        if (np::GameObject* list = nailShapeSelctionUi.get()) list->SetActive(true);
        SetupNailShapes();
    } else if (isShapeListShown()) {
        HideShapeList();
    }
}

// Removes the list at once, without the slide out. The running slide is cancelled first so that it
// does not go on moving a list already switched off, and its id is reset to mark that none is
// running.
void GamePlayUiPanel::HideShapeList() {
    CloseShapeChoice();
    if (np::Tweener* tweener = np::Tweener::Find(engine())) tweener->Cancel(shapeListSlide_);
    shapeListSlide_ = np::kNoTween;
    if (np::GameObject* list = nailShapeSelctionUi.get()) list->SetActive(false);
}

bool GamePlayUiPanel::isShapeListShown() const {
    const np::GameObject* list = nailShapeSelctionUi.get();
    // Also false when a parent is switched off. During a slide out it stays true until the tween
    // completes and deactivates the list.
    return list && list->activeInHierarchy();
}

// As with GetIndexOfColor, zero means either the first entry or no match.
int GamePlayUiPanel::GetIndexOfNailShape(const std::vector<NailArt::NailArtData*>& shapes, const std::string& identifier) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i] && shapes[i]->Identifier == identifier) return static_cast<int>(i);
    }
    return 0;
}

void GamePlayUiPanel::SortNailColorsByLevel(std::vector<NailArt::NailArtData*>& shapes) {
    if (AbTestingManager::ab_recommend_shape != 1 || !_currentActivity || shapes.empty()) return;
    const ActivityType type = _currentActivity->currentActivityType;
    if (type != ActivityType::NailFiling && type != ActivityType::NailCutting) return;
    const GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    const NailArt::NailArtData* requested = gm ? gm->RequestedNailShape() : nullptr;
    // Only two entries trade places: with A, B, C, D and C requested the list becomes C, B, A, D.
    // With no request, or a shape the catalogue lacks, slot 0 is swapped with itself and the order
    // stays.
    SwapListElements(shapes, 0, requested ? GetIndexOfNailShape(shapes, requested->Identifier) : 0);
}

// Rebuilds the list from scratch on each call. The event is raised and the old buttons are removed
// before the checks, so both happen even if the list cannot be filled.
void GamePlayUiPanel::SetupNailShapes() {
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (gm) gm->OnNailShapeChangeStarted.Raise();
    if (np::RectTransform* container = nailShapesSpawnTranform.get()) engine().DestroyAllChildren(container->transform());
    // Closed while the list is rebuilt and reopened only on the last line, so an early return
    // leaves no choice open.
    shapeChoiceOpen_ = false;

    NailArt::NailArtStateManager* catalogue = NailArt::NailArtStateManager::InstanceIfAny();
    if (!catalogue || !catalogue->nailArtState) {
        np::Log::Error("HUD \"" + name() + "\" found no shape catalogue to fill its shape list from");
        return;
    }
    if (!nailShapesUiButton || !nailShapesSpawnTranform) {
        np::Log::Error("HUD \"" + name() + "\" has no shape button template or container for its shape list");
        return;
    }
    std::vector<NailArt::NailArtData*> shapes;
    for (const auto& shape : catalogue->nailArtState->NailArt) {
        if (!shape) continue;
        // Loaded before the identifiers are compared and the buttons set up. The vector borrows
        // its pointers from the catalogue and lives only for this call.
        shape->LoadDataIfNeeded();
        shapes.push_back(shape.get());
    }
    SortNailColorsByLevel(shapes);

    // The customer's wish, as she would show it: the shape's picture and its name.
    const NailArt::NailArtData* requested = gm ? gm->RequestedNailShape() : nullptr;
    if (np::Text* title = shapeOrderTitle.get()) title->text = requested ? requested->Identifier : "";
    if (np::Image* picture = shapeOrderImage.get()) {
        // A customer who also asks for polish shows the shape in her colour.
        const NailArt::NailColorsData* colour = gm && gm->customerData && gm->customerData->HasToolDataNamed("NailPolish")
                                                    ? gm->nailPolishPreviewColor
                                                    : nullptr;
        // Three cases: no request gives no picture, a request with a polish colour gives the
        // painted shape, and otherwise the plain thumbnail is used. An order with "NailPolish" but
        // no preview colour set also falls back to the thumbnail.
        picture->sprite = !requested ? nullptr
                          : colour   ? NailShapePictures::Painted(requested->Identifier, colour->nailPolishColor)
                                     : NailShapePictures::Thumbnail(requested->Identifier);
        // Switches the whole image object off when there is no sprite, and on again when a later
        // customer has one.
        picture->gameObject().SetActive(picture->sprite != nullptr);
    }

    SlideShapeList(true);
    np::RectTransform& container = *nailShapesSpawnTranform;
    const int count = static_cast<int>(shapes.size());
    for (int i = 0; i < count; ++i) {
        NailArt::NailArtData* shape = shapes[static_cast<size_t>(i)];
        np::GameObject* made = engine().InstantiateUnder(*nailShapesUiButton, container.transform());
        if (!made) continue;
        made->SetName("ShapeButton." + shape->Identifier);
        if (auto* rect = made->GetComponent<np::RectTransform>()) {
            // Spreads the buttons evenly around the middle of the container. Four buttons at a
            // spacing of 118 sit at -177, -59, 59 and 177; with an odd number the middle one is at
            // 0.
            rect->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * shapeButtonSpacing, 0.0f});
        }
        auto* button = made->GetComponent<NailShapeUiButton>();
        if (!button) {
            np::Log::Error("the shape button template builds no NailShapeUiButton");
            continue;
        }
        // The panel is assigned before InitNailShape so that the button already has it during its
        // setup.
        button->gamePlayUIPanel = this;
        button->InitNailShape(shape);
        button->ToggleGlow(i == 0 && AbTestingManager::ab_recommend_shape == 1);
    }
    shapeChoiceOpen_ = true;
}

// Moves the list between its two resting heights, leaving x at 0. Any slide under way is cancelled
// first, so a quick change of direction leaves one tween in charge. Without a tweener the list
// jumps to its end state, which for sliding out includes being switched off.
void GamePlayUiPanel::SlideShapeList(bool in) {
    np::GameObject* list = nailShapeSelctionUi.get();
    auto* rect = list ? list->GetComponent<np::RectTransform>() : nullptr;
    if (!rect) return;
    const glm::vec2 shown{0.0f, shapeListShownY};
    const glm::vec2 hidden{0.0f, shapeListHiddenY};
    np::Tweener* tweener = np::Tweener::Find(engine());
    if (tweener) tweener->Cancel(shapeListSlide_);
    shapeListSlide_ = np::kNoTween;
    if (!tweener) {
        rect->SetAnchoredPosition(in ? shown : hidden);
        if (!in) list->SetActive(false);
        return;
    }
    if (in) {
        // Up from below the screen.
        rect->SetAnchoredPosition(hidden);
        shapeListSlide_ = np::UiTweens::AnchorMove(*tweener, *rect, shown, 0.5f).SetEase(np::Ease::OutBack);
        return;
    }
    // A list already switched off has nothing to slide out.
    if (!list->activeSelf()) return;
    // The callback runs later, when the list may be gone, so it captures a Ref it can test instead
    // of the raw pointer. Deactivating only on completion keeps the list visible while it moves.
    np::Ref<np::GameObject> ref(list);
    shapeListSlide_ = np::UiTweens::AnchorMove(*tweener, *rect, hidden, 0.35f)
                          .SetEase(np::Ease::InBack)
                          .OnComplete([ref] {
                              if (ref) ref->SetActive(false);
                          });
}

std::vector<NailShapeUiButton*> GamePlayUiPanel::shapeButtons() const {
    std::vector<NailShapeUiButton*> out;
    const np::RectTransform* container = nailShapesSpawnTranform.get();
    if (!container) return out;
    for (np::Transform* child : container->transform().children()) {
        // Same filter as in paletteButtons: SetupNailShapes destroys old buttons and adds new ones
        // under the same container, and only living ones may be reported.
        if (auto* button = child->gameObject().GetComponent<NailShapeUiButton>(); button && child->gameObject().IsAlive()) {
            out.push_back(button);
        }
    }
    return out;
}

}  // namespace UI
