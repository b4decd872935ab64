#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace np
namespace GameLoop {
struct CustomerData;
struct ToolData;
}  // namespace GameLoop

namespace UI {

class GameProgressBarActivity;

// The strip at the top of the HUD: one icon per requested activity, the running one
// highlighted, finished ones ticked, and a bar filling with the running activity's progress.
class GamePlayProgressBar : public np::Component {
public:
    // Authored: at least as many icons as the longest request list.
    std::vector<np::Ref<GameProgressBarActivity>> activities;
    np::Ref<np::Image> progressBar;               // fill 0..1: the running activity's progress
    np::Ref<np::CanvasGroup> progressBarParent;   // the bar's group
    np::Ref<np::RectTransform> panel;             // the backing panel, sized to the icons shown
    float iconSpacing = 78.0f;
    float panelPadding = 22.0f;
    float minPanelWidth = 220.0f;

    int currentActivity = 0;
    GameLoop::ToolData* currentActivityInfo = nullptr;

    void ResetProgressBar(int levelNo);
    void AdjustProgressUiAccordingly(const std::vector<GameLoop::ToolData*>& requests);
    void StartProgressOfCertainActivity(GameLoop::ToolData* tool, int levelNo);
    void CurrentActivityCompleted(GameLoop::ToolData* tool);
    void ResetActivities();
    // All activities done: the last icon is ticked and the icons leave a second later.
    void CompleteAndClose();
    void ToggleOffProgressBarUi(bool toggle);
    void SetCurrentActivityProgress(float progress);

    // What the bar shows for a reported progress: the share itself, or for the nail-art
    // brush, whose one activity paints every stencil in turn, the stencil's slice of the bar.
    // `stencilNo` counts from 1; `stencilCount` 0 means the level has no design.
    static float DisplayedFill(const std::string& toolName, float progress, int stencilNo, int stencilCount);

    int shownIconCount() const;
    // The stencil being painted, from 1 (what the brush's progress is a share of).
    int currentStencilNo() const { return stencilNo_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStencilCompleted(int confirmations);
    void HideAllIcons();

    int stencilNo_ = 1;
};

}  // namespace UI
