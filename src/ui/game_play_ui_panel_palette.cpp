// The HUD's polish palette: one bottle per colour of the catalogue.
#include <algorithm>

#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_colors_data.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "ui/game_play_ui_panel.h"
#include "ui/ui_paint_change_button.h"

namespace UI {

using Enums::AbTestingManager;
using Enums::ActivityType;

namespace {
// Where the bottles start their slide in, left of the screen.
constexpr glm::vec3 kBottlesSlideFrom{-1682.68f, 0.0f, 0.0f};
// Travel time for the bottle container from kBottlesSlideFrom to local zero, which is where it
// rests.
constexpr float kBottlesSlideSeconds = 1.0f;
}  // namespace

// Empties the palette before a refill. Both lists go together with the buttons:
// correctNailPolishColorButtons refers to the destroyed objects, and colorSpawnedOnUi has to match
// what is on screen. Without a container there is nothing to destroy, but the lists are still
// cleared.
void GamePlayUiPanel::DeleteAllPaintColorUiChoice() {
    if (np::RectTransform* container = colorSpawnUIParentTransform.get()) {
        engine().DestroyAllChildren(container->transform());
    }
    colorSpawnedOnUi.clear();
    correctNailPolishColorButtons.clear();
}

void GamePlayUiPanel::SortPaintByUnlocked(std::vector<NailArt::NailColorsData*>& colors) {
    // The comparison is true only for an unlocked colour against a locked one, so two colours of
    // the same state count as equal and the stable sort leaves their order alone. Locked A,
    // unlocked B, locked C, unlocked D becomes B, D, A, C. Entries must not be null here.
    std::stable_sort(colors.begin(), colors.end(), [](const NailArt::NailColorsData* a, const NailArt::NailColorsData* b) {
        return a->IsUnlocked() && !b->IsUnlocked();
    });
}

// Returns the first match. Zero also stands for "not found", so a caller cannot tell a missing
// colour from one at the front; swapping slot 0 with that result leaves the list as it was.
int GamePlayUiPanel::GetIndexOfColor(const std::vector<NailArt::NailColorsData*>& colors, Enums::ColorID id) {
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] && colors[i]->colorId == id) return static_cast<int>(i);
    }
    return 0;
}

// Works by swapping, so the colour that held a front slot moves to where the wished one was. With
// A, B, C, D, base colour C and one stencil in D, the first swap gives C, B, A, D and the second
// C, D, A, B, with correctColorsCount at 2. The early returns leave the count untouched, so the
// caller must zero it beforehand.
void GamePlayUiPanel::SortNailColorsByLevel(std::vector<NailArt::NailColorsData*>& colors) {
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm || !_currentActivity || colors.empty()) return;
    const ActivityType type = _currentActivity->currentActivityType;
    if (type == ActivityType::NailArtBasePaint) {
        const GameLoop::StencilDesignDataPerLevel* design = gm->customerData ? gm->customerData->stencilDesign : nullptr;
        if (!design) return;
        SwapListElements(colors, 0, GetIndexOfColor(colors, design->baseColorId));
        correctColorsCount = 1;
        for (size_t i = 0; i < design->stencilsCompleteDesign.size(); ++i) {
            // Slot 0 belongs to the base colour, so stencil i goes to slot i + 1 and the front of
            // the list follows the order of the design.
            const int position = static_cast<int>(i) + 1;
            SwapListElements(colors, position, GetIndexOfColor(colors, design->stencilsCompleteDesign[i].colorId));
            ++correctColorsCount;
        }
    } else if (type == ActivityType::NailPainting) {
        // A plain polish level has a single wished colour, the one in nailPolishPreviewColor.
        // Without it nothing moves and no bottle is counted as correct.
        if (!gm->nailPolishPreviewColor) return;
        SwapListElements(colors, 0, GetIndexOfColor(colors, gm->nailPolishPreviewColor->colorId));
        correctColorsCount = 1;
    }
}

void GamePlayUiPanel::LayOutPaletteFor(int count) {
    // Held to at least 1 because it is the divisor on the next line.
    const int columns = std::max(1, paletteColumns);
    // Integer division rounded up. 16 bottles in 7 columns give (16 + 6) / 7 = 3 rows, so with
    // cells of 70 by 86 the grid is 490 by 258; a padding of 14 on both sides makes the backing
    // 518 by 286. An empty palette still gets the height of one row.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const glm::vec2 grid(static_cast<float>(columns) * paletteCell.x, static_cast<float>(rows) * paletteCell.y);
    if (np::RectTransform* container = colorSpawnUIParentTransform.get()) container->SetSizeDelta(grid);
    if (np::GameObject* palette = nailPaintPallet.get()) {
        if (auto* rect = palette->GetComponent<np::RectTransform>()) {
            rect->SetSizeDelta(grid + glm::vec2(2.0f * palettePadding));
        }
    }
}

void GamePlayUiPanel::PopulateColorsFromDatabase() {
    DeleteAllPaintColorUiChoice();
    // Set ahead of the checks below, so it holds even when the palette ends up without bottles.
    onColorSelectionPos = true;
    if (!colorStoreDatabase) {
        np::Log::Error("HUD \"" + name() + "\" has no colour catalogue to fill its palette from");
        return;
    }
    if (!colorChoiceUIPrefab || !colorSpawnUIParentTransform) {
        np::Log::Error("HUD \"" + name() + "\" has no colour button template or container for its palette");
        return;
    }
    for (const auto& color : colorStoreDatabase->nailColorOptions) {
        // Each colour is loaded before the sorting and the buttons read it. The list keeps plain
        // pointers to entries the catalogue holds, so it must not outlive them.
        color->LoadDataIfNeeded();
        colorSpawnedOnUi.push_back(color.get());
    }
    correctColorsCount = 0;
    // This order matters: the wished colours are brought forward after the unlocked ones are
    // grouped, so they reach the front even if they are locked.
    SortPaintByUnlocked(colorSpawnedOnUi);
    const bool recommend = AbTestingManager::ab_recommend_color == 1;
    if (recommend) SortNailColorsByLevel(colorSpawnedOnUi);

    const int count = static_cast<int>(colorSpawnedOnUi.size());
    LayOutPaletteFor(count);
    // Must be the same arithmetic as in LayOutPaletteFor, or the bottles would not fit the grid
    // sized there.
    const int columns = std::max(1, paletteColumns);
    const int rows = std::max(1, (count + columns - 1) / columns);
    np::RectTransform& container = *colorSpawnUIParentTransform;
    for (int i = 0; i < count; ++i) {
        NailArt::NailColorsData* color = colorSpawnedOnUi[static_cast<size_t>(i)];
        np::GameObject* made = engine().InstantiateUnder(*colorChoiceUIPrefab, container.transform());
        // A bottle that cannot be built leaves its cell empty; the others keep their places
        // because positions come from i.
        if (!made) continue;
        made->SetName("ColorButton." + Enums::EnumName(color->colorId));
        // Rows fill left to right, top to bottom; a short last row stays centred.
        const int row = i / columns;
        const int inRow = std::min(columns, count - row * columns);
        const int column = i % columns;
        if (auto* rect = made->GetComponent<np::RectTransform>()) {
            // Offsets are measured from the centre of the grid. With 16 bottles in 7 columns, a
            // full row starts at (0 - 3) * 70 = -210, while the last row holds 2 and puts them at
            // -35 and 35. The three rows sit at y = 86, 0 and -86.
            const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * paletteCell.x;
            const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * paletteCell.y;
            rect->SetAnchoredPosition({x, y});
        }
        auto* button = made->GetComponent<UiPaintChangeButton>();
        if (!button) {
            np::Log::Error("the colour button template builds no UiPaintChangeButton");
            continue;
        }
        button->SetPaintColor(color, this);
        // The bottle opened by default is the one whose colour the tool paints with.
        if (AbTestingManager::ab_default_bottle_open == 1) button->isSelected = brushColorId == color->colorId;
        // Relies on the sort having put the wished colours in the first correctColorsCount slots.
        // The buttons are collected in that same order, which GetCurrentCorrectButton indexes
        // into.
        if (recommend && i < correctColorsCount) {
            correctNailPolishColorButtons.emplace_back(button);
            button->isCorrectColor = true;
        }
        // Comes after isSelected and isCorrectColor are set, so the refresh runs with both flags
        // in place.
        button->RefreshButtonState();
    }
    // Has to follow the loop, since the button to light is looked up in the list the loop fills.
    ToggleGlowOfCorrectButton(true);

    // The bottles roll in from the left.
    container.SetLocalPosition(kBottlesSlideFrom);
    if (np::Tweener* tweener = np::Tweener::Find(engine())) {
        // Stops a slide still running from an earlier fill, so that two tweens do not move the
        // container at once.
        tweener->Cancel(containerSlide_);
        containerSlide_ = np::UiTweens::LocalMove(*tweener, container, glm::vec3(0.0f), kBottlesSlideSeconds)
                              .SetEase(np::Ease::OutCubic);
    } else {
        // With no tweener nothing would bring the container back from its start off the screen, so
        // it is put at rest directly.
        container.SetLocalPosition(glm::vec3(0.0f));
    }
}

void GamePlayUiPanel::ToggleGlowOfCorrectButton(bool toggle) {
    if (AbTestingManager::ab_recommend_color != 1) return;
    // Once the index has passed the last wished colour there is no bottle left to light.
    if (correctNailPolishColorButtonIndex >= correctColorsCount) return;
    if (UiPaintChangeButton* button = GetCurrentCorrectButton()) button->ToggleGlow(toggle);
}

// Null when the index is outside the list. The list can be shorter than correctColorsCount,
// because buttons that failed to build are not added.
UiPaintChangeButton* GamePlayUiPanel::GetCurrentCorrectButton() const {
    const int index = correctNailPolishColorButtonIndex;
    if (index < 0 || index >= static_cast<int>(correctNailPolishColorButtons.size())) return nullptr;
    return correctNailPolishColorButtons[static_cast<size_t>(index)].get();
}

void GamePlayUiPanel::ShowColorInBrush(Enums::ColorID id) {
    // Stored before the check below and even when no bottles exist, as PopulateColorsFromDatabase
    // compares against it when it builds a later palette.
    brushColorId = id;
    if (AbTestingManager::ab_default_bottle_open != 1) return;
    // Only the id carries information here; the texture is null and the colour a default one.
    for (UiPaintChangeButton* button : paletteButtons()) button->CheckIfSelectedColorWasMyColor(nullptr, np::Color{}, id);
}

std::vector<UiPaintChangeButton*> GamePlayUiPanel::paletteButtons() const {
    std::vector<UiPaintChangeButton*> out;
    const np::RectTransform* container = colorSpawnUIParentTransform.get();
    if (!container) return out;
    for (np::Transform* child : container->transform().children()) {
        // The container is read afresh on each call instead of keeping a list. Children without
        // the button component are skipped, and so are those no longer alive but still listed
        // under it.
        if (auto* button = child->gameObject().GetComponent<UiPaintChangeButton>(); button && child->gameObject().IsAlive()) {
            out.push_back(button);
        }
    }
    return out;
}

}  // namespace UI
