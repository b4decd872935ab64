#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class ChannelCounter;
class ParticleSystem;
}  // namespace np
namespace Analytics {
class ProgressTracker;
}

namespace Prefabs::NailSet {

// How far a painting treatment has got, measured on the paint texture of the layer it works on
// (the old polish wiped off the removable layer, the new polish on the paintable one) rather
// than by counting strokes. Every frame while enabled it turns the counter's texel count into a
// coverage, shows it on the HUD's progress bar (only while the level is being played, unless
// told to ignore that) and, the first time the coverage passes AutoCompletePercentage, ends the
// activity: at once with OnActivityFinishButWait (the HUD's done button then ends it) or, by
// default, with OnActivityFinish two seconds later, so the shine has a moment to show.
//
// The announcement happens once in the component's life; switching it off and on again does
// not re-arm it.
class PaintCompletionCalculator : public np::Component {
public:
    PaintCompletionCalculator();

    // --- Authored ----------------------------------------------------------------------
    np::Ref<np::ChannelCounter> paintCounter;  // the layer's texel count
    float totalMeshLimit = 90000.0f;           // texels that stand for a fully covered layer
    float AutoCompletePercentage = 99.2f;      // completes strictly above this coverage
    np::Ref<np::ParticleSystem> ShineParticlesSystem;  // emission switched on at completion
    bool dontInvokeFinishActivity = false;     // announce with OnActivityFinishButWait
    bool shouldIgnoreProgressTracker = false;  // report progress even outside a level
    float activityFinishWait = 2.0f;           // seconds from the threshold to OnActivityFinish

    // --- State -------------------------------------------------------------------------
    float paintedPercentage = 0.0f;  // last coverage, percent; not clamped, may pass 100
    bool shouldRemoveLayers = false; // completion announced
    bool shouldStart = false;        // true while enabled
    // The nearest tracker among the parents, taken when the component is created.
    np::Ref<Analytics::ProgressTracker> progressTracker;

    // Raises GameManager.OnActivityFinish (if anybody listens); reached by name after the wait.
    void ActivityFinished();
    // One measurement, as every frame does: coverage, progress, completion.
    void Measure();

protected:
    void Awake() override;
    void OnEnable() override { shouldStart = true; }
    void OnDisable() override { shouldStart = false; }
    void Update() override;

private:
    void ReportOnce(const std::string& problem);
    std::string reported_;
};

}  // namespace Prefabs::NailSet
