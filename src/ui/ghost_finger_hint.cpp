/*
 * Decides when the hint finger shows and moves it. Game and interface events only record state:
 * whether the camera is on the hand, whether a treatment is running, which tool is in use and when
 * progress last changed. Update reads that state each frame to show, animate or hide the finger.
 * All times come from the engine clock through Now, so they can be compared directly.
 */
#include "ui/ghost_finger_hint.h"

#include <cmath>

#include "game_core/hubs/game_hub.h"
#include "game_core/hubs/ui_manager.h"
#include "game_core/records/tool_data.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace UI {

double GhostFingerHint::Now() const { return engine().time().time; }

void GhostFingerHint::OnEnable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnCameraFocusedOnHand.Add(this, &GhostFingerHint::OnCameraFocusedOnHand);
        gm->OnGameFinish.Add(this, &GhostFingerHint::OnGameFinish);
        gm->OnCurrentActivityProgress.Add(this, &GhostFingerHint::OnProgress);
    }
    if (auto* ui = UiManager::InstanceIfAny()) {
        ui->OnActivityStarted.Add(this, &GhostFingerHint::OnActivityStarted);
        ui->OnActivityCompleted.Add(this, &GhostFingerHint::OnActivityCompleted);
    }
}

void GhostFingerHint::OnDisable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnCameraFocusedOnHand.Remove(this, &GhostFingerHint::OnCameraFocusedOnHand);
        gm->OnGameFinish.Remove(this, &GhostFingerHint::OnGameFinish);
        gm->OnCurrentActivityProgress.Remove(this, &GhostFingerHint::OnProgress);
    }
    if (auto* ui = UiManager::InstanceIfAny()) {
        ui->OnActivityStarted.Remove(this, &GhostFingerHint::OnActivityStarted);
        ui->OnActivityCompleted.Remove(this, &GhostFingerHint::OnActivityCompleted);
    }
    Hide();
}

void GhostFingerHint::OnCameraFocusedOnHand() {
    focused_ = true;
    // Restarts both clocks, so the hint waits out the tool's flight even if the activity started
    // before the camera arrived.
    arrivesAt_ = lastProgressAt_ = Now() + kToolFlight;
}

void GhostFingerHint::OnActivityStarted(GameLoop::ToolData* tool, int /*customerNo*/) {
    Hide();
    working_ = tool != nullptr;
    tool_ = tool ? tool->assetName : std::string();
    // No activity has reported yet; with -1 here, a first report of 0 still counts as a change.
    lastProgress_ = -1.0f;
    arrivesAt_ = lastProgressAt_ = Now() + kToolFlight;
}

void GhostFingerHint::OnActivityCompleted(GameLoop::ToolData* /*tool*/) {
    working_ = false;
    Hide();
}

void GhostFingerHint::OnGameFinish() {
    working_ = false;
    focused_ = false;
    Hide();
}

void GhostFingerHint::OnProgress(float progress) {
    // Repeated reports of the same value must not restart the idle clock, or a stalled treatment
    // would never bring the hint back.
    if (progress == lastProgress_) return;
    lastProgress_ = progress;
    lastProgressAt_ = Now();
}

void GhostFingerHint::Show(double now) {
    showing_ = true;
    shownAt_ = now;
    // Recorded as soon as the finger appears, so a hint cut short by a touch still uses up the
    // tool's first showing.
    toolsShown_.insert(tool_);
    if (np::RectTransform* f = finger.get()) f->gameObject().SetActive(true);
}

void GhostFingerHint::Hide() {
    showing_ = false;
    if (np::RectTransform* f = finger.get()) f->gameObject().SetActive(false);
}

void GhostFingerHint::Update() {
    const double now = Now();
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    // The player's own touch says the hint has done its job (for now).
    if (pointer && pointer->GetMouseButton()) {
        Hide();
        // Runs on every frame the pointer is held, so the idle wait counts from the release and
        // not from the press.
        lastProgressAt_ = now;
        return;
    }
    if (!showing_) {
        if (!working_ || !focused_ || now < arrivesAt_) return;
        const bool firstUse = toolsShown_.count(tool_) == 0;
        // A tool not yet shown gets its hint on arrival; a known one waits for 5 idle seconds, so
        // progress last seen at 10.0 allows it from 15.0.
        if (firstUse || now - lastProgressAt_ >= kIdleBeforeHint) Show(now);
        if (!showing_) return;
    }
    const double shownFor = now - shownAt_;
    // Two sweeps of 1.2 seconds end the hint after 2.4 seconds.
    if (shownFor >= kSweep * kSweepsShown) {
        Hide();
        lastProgressAt_ = now;  // the next hint after another while without progress
        return;
    }
    // Out over the nails and back, easing at both ends like a finger does.
    const double phase = std::fmod(shownFor, static_cast<double>(kSweep)) / kSweep;
    // The cosine takes t from 0 to 1 and back within one sweep. At 0.3 seconds the phase is 0.25
    // and t is 0.5, which with the default points puts the finger at (-75, 15); at 0.6 seconds it
    // reaches sweepTo.
    const float t = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2.0 * 3.14159265358979));
    if (np::RectTransform* f = finger.get()) f->SetAnchoredPosition(pressAt + (sweepTo - pressAt) * t);
}

}  // namespace UI
