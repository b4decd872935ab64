/*
 * Turns the level's events into the state of the progress strip. A request list lays out the icons
 * and sizes the panel; from then on currentActivity picks the icon that start, progress and
 * completion act on. That index moves forward on completion and returns to zero when the reward is
 * collected, not when a level starts. Reported progress passes through DisplayedFill, together
 * with the stencil number last announced by the GameHub, and the result goes to both the bar and
 * the running icon.
 */
#include "ui/game_play_progress_bar.h"

#include <algorithm>

#include "game_core/hubs/game_hub.h"
#include "game_core/records/tool_data.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_progress_bar_activity.h"
#include "game_core/hubs/ui_manager.h"

namespace UI {

// The GameHub is looked up just this once, so it has to exist before this component wakes. If it
// appears later, neither the closing nor the stencil count will reach the strip.
void GamePlayProgressBar::Awake() {
    // Subscribed for the life of the scene.
    UiManager* ui = UiManager::Instance();
    ui->OnLevelStarted.Add(this, &GamePlayProgressBar::ResetProgressBar);
    ui->OnTotalActivitiesReceivedFromCustomer.Add(this, &GamePlayProgressBar::AdjustProgressUiAccordingly);
    ui->OnActivityStarted.Add(this, &GamePlayProgressBar::StartProgressOfCertainActivity);
    ui->OnActivityCompleted.Add(this, &GamePlayProgressBar::CurrentActivityCompleted);
    ui->OnCollectRewardButtonPress.Add(this, &GamePlayProgressBar::ResetActivities);
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnGameFinish.Add(this, &GamePlayProgressBar::CompleteAndClose);
        gm->OnStencilCompleted.Add(this, &GamePlayProgressBar::OnStencilCompleted);
    } else {
        np::Log::Warning("progress bar \"" + name() + "\" found no level controller; it will not close at the level's end");
    }
}

// The events hold a pointer to this component, so every Add in Awake needs its RemoveAllOf here.
// InstanceIfAny lets teardown go on when a hub is already gone.
void GamePlayProgressBar::OnDestroy() {
    if (UiManager* ui = UiManager::InstanceIfAny()) {
        ui->OnLevelStarted.RemoveAllOf(this);
        ui->OnTotalActivitiesReceivedFromCustomer.RemoveAllOf(this);
        ui->OnActivityStarted.RemoveAllOf(this);
        ui->OnActivityCompleted.RemoveAllOf(this);
        ui->OnCollectRewardButtonPress.RemoveAllOf(this);
    }
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnGameFinish.RemoveAllOf(this);
        gm->OnStencilCompleted.RemoveAllOf(this);
    }
}

// Rewinds the stencil count and the fill only. currentActivity is left to ResetActivities.
void GamePlayProgressBar::ResetProgressBar(int) {
    stencilNo_ = 1;
    if (np::Image* bar = progressBar.get()) bar->SetFillAmount(0.0f);
}

// Works in two passes: every icon is switched off first, then the requested ones are switched on,
// so nothing from a longer earlier list stays visible. An empty list leaves no icons and a panel
// of minimum width.
void GamePlayProgressBar::AdjustProgressUiAccordingly(const std::vector<GameLoop::ToolData*>& requests) {
    const int count = static_cast<int>(requests.size());
    const int icons = static_cast<int>(activities.size());
    if (count > icons) {
        np::Log::Warning("the progress bar has " + std::to_string(icons) + " icons for " + std::to_string(count) +
                         " requested activities; the last ones are not shown");
    }
    // With three requests the dots of icons 0 and 1 are on and that of icon 2 is off.
    for (int i = 0; i < icons; ++i) {
        GameProgressBarActivity* icon = activities[static_cast<size_t>(i)].get();
        if (!icon) continue;
        // Every icon but the last shown one links to the next.
        if (np::GameObject* dot = icon->dot.get()) dot->SetActive(i < count - 1);
        icon->gameObject().SetActive(false);
    }
    const int shown = std::min(count, icons);
    for (int i = 0; i < shown; ++i) {
        GameProgressBarActivity* icon = activities[static_cast<size_t>(i)].get();
        // A null request leaves its icon hidden but keeps its place in the row, so icon indices
        // still match request indices and currentActivity.
        if (!icon || !requests[static_cast<size_t>(i)]) continue;
        icon->gameObject().SetActive(true);
        icon->Setup(*requests[static_cast<size_t>(i)]);
        // Centred as a row.
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * iconSpacing;
        // With the default spacing of 78, three icons land at x = -78, 0 and 78, and two at -39
        // and 39. Only x is replaced; the authored height stays.
        if (auto* rect = icon->gameObject().GetComponent<np::RectTransform>()) {
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        }
    }
    if (np::RectTransform* back = panel.get()) {
        back->gameObject().SetActive(true);
        // With the default sizes three icons give 3 * 78 + 2 * 22 = 278, while two give 200 and
        // are raised to the minimum of 220.
        const float width = std::max(minPanelWidth, static_cast<float>(shown) * iconSpacing + 2.0f * panelPadding);
        back->SetSizeDelta({width, back->sizeDelta().y});
    }
}

// Does not move the index: the icon started is the one that earlier completions have led to. The
// tool is kept because its name decides how later progress is shown.
void GamePlayProgressBar::StartProgressOfCertainActivity(GameLoop::ToolData* tool, int) {
    if (currentActivity >= 0 && currentActivity < static_cast<int>(activities.size())) {
        if (GameProgressBarActivity* icon = activities[static_cast<size_t>(currentActivity)].get()) icon->StartActivity();
    }
    currentActivityInfo = tool;
    if (np::Image* bar = progressBar.get()) bar->SetFillAmount(0.0f);
}

void GamePlayProgressBar::CurrentActivityCompleted(GameLoop::ToolData*) {
    // After the last icon the index equals the icon count, and this check then ignores further
    // completions instead of reading past the end.
    if (currentActivity < 0 || currentActivity >= static_cast<int>(activities.size())) return;
    if (GameProgressBarActivity* icon = activities[static_cast<size_t>(currentActivity)].get()) icon->CompleteActivity();
    ++currentActivity;
}

void GamePlayProgressBar::ResetActivities() { currentActivity = 0; }

// Ticks the icon at the current index without advancing it. If the index has already run past the
// last icon, only the delayed hiding remains.
void GamePlayProgressBar::CompleteAndClose() {
    if (currentActivity >= 0 && currentActivity < static_cast<int>(activities.size())) {
        if (GameProgressBarActivity* icon = activities[static_cast<size_t>(currentActivity)].get()) icon->CompleteActivity();
    }
    engine().scheduler().Call(1.0, [this] { HideAllIcons(); }, this, "HideProgressIcons");
}

void GamePlayProgressBar::HideAllIcons() {
    for (const auto& ref : activities) {
        if (GameProgressBarActivity* icon = ref.get()) icon->gameObject().SetActive(false);
    }
    // An empty strip would hang over the finished nails: it goes with its icons.
    if (np::RectTransform* back = panel.get()) back->gameObject().SetActive(false);
}

// The argument is the wanted visibility: true shows the bar and false hides it, despite the name.
// The fill drops to zero in both cases.
void GamePlayProgressBar::ToggleOffProgressBarUi(bool toggle) {
    np::Log::Debug(std::string("YOLO") + (toggle ? "True" : "False"));
    if (np::CanvasGroup* group = progressBarParent.get()) group->gameObject().SetActive(toggle);
    if (np::Image* bar = progressBar.get()) bar->SetFillAmount(0.0f);
}

// The stencil count is checked before the division, so a level without a design falls back to the
// plain share.
float GamePlayProgressBar::DisplayedFill(const std::string& toolName, float progress, int stencilNo, int stencilCount) {
    if (toolName != "NailArtBrush" || stencilCount <= 0) return std::clamp(progress, 0.0f, 1.0f);
    const float n = static_cast<float>(stencilCount);
    const float slice = 1.0f / n;
    // Finished stencils give the base and the current one adds at most one slice. With four
    // stencils, stencil 2 at progress 0.5 gives 1/4 + 0.125 = 0.375. Once the last is confirmed
    // the number is 5, and the final clamp holds the bar at 1.
    const float fill = static_cast<float>(stencilNo - 1) / n + std::clamp(progress / n, 0.0f, slice);
    return std::clamp(fill, 0.0f, 1.0f);
}

// Without a hub, customer or design the stencil count stays 0, and without a running tool the name
// is empty; either way DisplayedFill returns the clamped progress unchanged.
void GamePlayProgressBar::SetCurrentActivityProgress(float progress) {
    int stencils = 0;
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny(); gm && gm->customerData) {
        if (const auto* design = gm->customerData->stencilDesign) stencils = static_cast<int>(design->stencilsCompleteDesign.size());
    }
    const std::string toolName = currentActivityInfo ? currentActivityInfo->ToolName : std::string();
    const float fill = DisplayedFill(toolName, progress, stencilNo_, stencils);
    if (np::Image* bar = progressBar.get()) bar->SetFillAmount(fill);
    if (currentActivity >= 0 && currentActivity < static_cast<int>(activities.size())) {
        if (GameProgressBarActivity* icon = activities[static_cast<size_t>(currentActivity)].get()) icon->SetProgress(fill);
    }
}

// Reads each icon's own switch, so hiding the panel or the bar's group does not change the count.
int GamePlayProgressBar::shownIconCount() const {
    int n = 0;
    for (const auto& ref : activities) {
        if (const GameProgressBarActivity* icon = ref.get(); icon && icon->gameObject().activeSelf()) ++n;
    }
    return n;
}

// The number received is already that of the next stencil: confirming stencil 1 announces 2. The
// floor of 1 keeps DisplayedFill from starting below zero.
void GamePlayProgressBar::OnStencilCompleted(int confirmations) { stencilNo_ = std::max(1, confirmations); }

}  // namespace UI
