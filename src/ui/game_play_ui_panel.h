#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"
#include "platform/scene/object_template.h"
#include "platform/scene/ref.h"
#include "ui/ui_screen.h"

namespace np {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Texture;
struct Sprite;
}  // namespace np
namespace GameLoop {
struct CustomerData;
struct NailDecorationData;
struct ToolData;
}  // namespace GameLoop
namespace NailArt {
class ColorStoreData;
struct NailArtData;
struct NailColorsData;
}  // namespace NailArt

namespace UI {

class DecorationPanel;
class GamePlayProgressBar;
class NailShapeUiButton;
class UiPaintChangeButton;

// The screen shown while a customer is treated: the progress of the requested activities,
// the polish palette while painting, and the done-or-next button when an activity waits for
// the player to confirm it. It stays subscribed for the life of the scene and switches its
// controls as activities start, but only once the camera has reached the hands.
class GamePlayUiPanel : public UiScreen {
public:
    // --- Authored ---------------------------------------------------------------------------
    np::Ref<np::GameObject> activityCompleteButton;
    std::shared_ptr<const np::Sprite> doneSpr;  // the last step
    std::shared_ptr<const np::Sprite> nextSpr;  // any other
    np::Ref<np::Image> activityDoneImg;         // the picture on the button
    np::Ref<np::Text> activityDoneLabel;
    np::Ref<np::Image> activityDoneFace;        // the part of the button that takes touches
    np::Ref<GamePlayProgressBar> gameProgressBar;
    np::Ref<np::GameObject> nailPaintPallet;
    np::Ref<np::Image> nailPolishPaintBar;  // the palette's backing: takes the touches over it
    np::Ref<np::Image> flashImg;
    np::Ref<DecorationPanel> decorationPanel;

    // The palette.
    NailArt::ColorStoreData* colorStoreDatabase = nullptr;
    const np::ObjectTemplate* colorChoiceUIPrefab = nullptr;
    np::Ref<np::RectTransform> colorSpawnUIParentTransform;
    std::vector<NailArt::NailColorsData*> colorSpawnedOnUi;
    std::vector<np::Ref<UiPaintChangeButton>> correctNailPolishColorButtons;
    int correctNailPolishColorButtonIndex = 0;
    int correctColorsCount = 0;
    // Palette layout: bottles in rows of `paletteColumns` cells; the palette rests at
    // `paletteShownY` above the bottom edge and slides to `paletteHiddenY` when it goes.
    int paletteColumns = 7;
    glm::vec2 paletteCell{70.0f, 86.0f};
    float paletteShownY = 16.0f;
    float paletteHiddenY = -380.0f;
    float palettePadding = 14.0f;

    // The shape list: one button per shape of the catalogue, with the customer's wish above
    // them. It rests at `shapeListShownY` above the bottom edge and slides to `shapeListHiddenY`.
    np::Ref<np::GameObject> nailShapeSelctionUi;
    np::Ref<np::RectTransform> nailShapesSpawnTranform;
    const np::ObjectTemplate* nailShapesUiButton = nullptr;
    np::Ref<np::Text> shapeOrderTitle;   // the requested shape's name
    np::Ref<np::Image> shapeOrderImage;  // and its picture
    float shapeButtonSpacing = 118.0f;
    float shapeListShownY = 16.0f;
    float shapeListHiddenY = -360.0f;

    // --- State ------------------------------------------------------------------------------
    GameLoop::ToolData* _currentActivity = nullptr;
    bool _isCameraFocused = false;
    bool isNailArtLevel = false;
    int currentStencilNo = 0;
    int activitiesCount = 0;
    int currActivityNum = 0;
    bool onColorSelectionPos = false;
    static inline bool IsNailShapeSelected = false;
    // The share of the running activity last reported, as reported (it may pass 1).
    float currentActivityProgress = 0.0f;
    int starsLeft = 3;
    bool decorationPanelOpen = false;
    GameLoop::NailDecorationData* offeredDecoration = nullptr;

    // --- Called by the level controller, tools and buttons ----------------------------------
    void SetCurrentActivityProgress(float progress);
    // Stars left on the polish-removal bar (full until the removal rates the work).
    int GetNailRemoverStarsLeft() const { return starsLeft; }
    // Switches the decoration offer on or off; switching it off ends the level's treatments.
    void ToggleDecorationUI(bool on);
    void InitializeDecorationPanel(GameLoop::NailDecorationData* decoration);
    // Bound to the done-or-next button.
    void ActivityCompleteButtonPress();
    bool isWaitingForDone() const { return waitingForDone_; }

    // --- Event handlers ---------------------------------------------------------------------
    void OnLevelStarted();
    void OnGameComplete(int levelNo);
    void OnCollectButtonPress();
    void ShowActivityCompleteButton();
    void RemoveGameUiAccordingly();
    void OnDecorationUiOn();
    void SetupNailPolishColors(GameLoop::ToolData* tool, int levelNo);
    void DisplayUiAccordingly();
    void TurnOffNailPolishUi();
    void TurnOnNailPolishUi();
    void TurnOffProgressBar();
    void StartNailCutting(NailArt::NailArtData* shape);
    void CheckTypeOfLevel(GameLoop::CustomerData* customer);
    void OnActivityFinished();
    void RemoveColorChoiceIfNeeded(const np::Texture* texture, np::Color color, Enums::ColorID id);
    void PutCustomerPanelToInitialPos(const np::Texture* texture, np::Color color, Enums::ColorID id);
    void RememberBrushColor(const np::Texture* texture, np::Color color, Enums::ColorID id);
    void BringColorChoiceBackIfNeeded();
    void StartNailPolishActivityAfterShape();

    // --- The palette ------------------------------------------------------------------------
    void PopulateColorsFromDatabase();
    // Unlocked colours first, keeping the catalogue order within each group.
    static void SortPaintByUnlocked(std::vector<NailArt::NailColorsData*>& colors);
    // Brings the colours the customer asked for to the front (counted in correctColorsCount).
    void SortNailColorsByLevel(std::vector<NailArt::NailColorsData*>& colors);
    static int GetIndexOfColor(const std::vector<NailArt::NailColorsData*>& colors, Enums::ColorID id);
    template <class T>
    static void SwapListElements(std::vector<T>& list, int indexA, int indexB) {
        if (indexA < 0 || indexB < 0 || indexA >= static_cast<int>(list.size()) || indexB >= static_cast<int>(list.size())) return;
        std::swap(list[static_cast<size_t>(indexA)], list[static_cast<size_t>(indexB)]);
    }
    void ToggleGlowOfCorrectButton(bool toggle);
    UiPaintChangeButton* GetCurrentCorrectButton() const;
    void DeleteAllPaintColorUiChoice();
    // The bottles on the palette now, in palette order.
    std::vector<UiPaintChangeButton*> paletteButtons() const;
    bool isPaletteShown() const;
    // The colour the tool in hand paints with (None before a tool has a colour). With the
    // bottle opened by default, the open bottle is always this one: what shows as chosen is
    // what paints.
    void ShowColorInBrush(Enums::ColorID id);
    Enums::ColorID brushColorId = Enums::ColorID::None;

    // --- The shape list ---------------------------------------------------------------------
    void SetupNailShapes();
    // The shape form: brings the requested shape to the front when the list is offered for
    // cutting or filing and ab_recommend_shape is 1.
    void SortNailColorsByLevel(std::vector<NailArt::NailArtData*>& shapes);
    static int GetIndexOfNailShape(const std::vector<NailArt::NailArtData*>& shapes, const std::string& identifier);
    // The shape buttons on the list now, in list order.
    std::vector<NailShapeUiButton*> shapeButtons() const;
    bool isShapeListShown() const;
    // Whether the list still takes a choice: from SetupNailShapes until a shape is chosen.
    bool isShapeChoiceOpen() const { return shapeChoiceOpen_; }
    void CloseShapeChoice() { shapeChoiceOpen_ = false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameLaunched();
    void ApplyActivityControls(GameLoop::ToolData* tool, bool startedByActivity);
    void SetPaletteActive(bool on);
    void SlidePalette(bool in);
    void HideActivityCompleteButton();
    void SetNailPolishUiTakesTouches(bool takes);
    void LayOutPaletteFor(int count);
    void Flash();
    // The shape list's part of the activity controls: on for the shape choices, off otherwise.
    void ApplyShapeListControls(GameLoop::ToolData* tool);
    void HideShapeList();
    void SlideShapeList(bool in);

    bool waitingForDone_ = false;
    bool shapeChoiceOpen_ = false;
    np::TweenId shapeListSlide_ = np::kNoTween;
    np::TweenId paletteSlide_ = np::kNoTween;
    np::TweenId containerSlide_ = np::kNoTween;
};

}  // namespace UI
