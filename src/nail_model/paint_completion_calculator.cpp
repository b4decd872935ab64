/*
 * Turns a layer's painted texel count into a percentage each frame, reports it as progress and
 * announces completion once. The shouldRemoveLayers flag is the latch: once set, measuring and
 * reporting go on but nothing is announced again.
 */
#include "nail_model/paint_completion_calculator.h"

#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/paint/channel_counter.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "services/progress_tracker.h"

namespace Prefabs::NailSet {

PaintCompletionCalculator::PaintCompletionCalculator() {
    // Must be the same name that Measure hands to Invoke, which finds the operation by it.
    RegisterOperation("ActivityFinished", [this] { ActivityFinished(); });
}

void PaintCompletionCalculator::Awake() {
    progressTracker = gameObject().GetComponentInParent<Analytics::ProgressTracker>();
}

void PaintCompletionCalculator::ReportOnce(const std::string& problem) {
    // Only the latest problem is remembered, which keeps a fault that repeats every frame to one
    // log line.
    if (reported_ == problem) return;
    reported_ = problem;
    np::Log::Error("PaintCompletionCalculator on \"" + gameObject().name() + "\": " + problem +
                   "; the activity cannot complete by coverage");
}

void PaintCompletionCalculator::Update() {
    if (shouldStart) Measure();
}

void PaintCompletionCalculator::Measure() {
    const np::ChannelCounter* counter = paintCounter.get();
    if (!counter) {
        ReportOnce("no paint counter is set");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative limits.
    if (!(totalMeshLimit > 0.0f)) {
        ReportOnce("totalMeshLimit is " + std::to_string(totalMeshLimit) + ", not a positive texel count");
        return;
    }
    // In double, so that a count of exactly the threshold share lands on the threshold itself
    // and does not complete.
    paintedPercentage = static_cast<float>(static_cast<double>(counter->count()) * 100.0 / totalMeshLimit);

    GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny();
    const bool tracking = progressTracker && progressTracker->isTrackingProgress;
    if (game && (shouldIgnoreProgressTracker || tracking)) {
        // The bar gets a share of the threshold, not of full coverage: 49.6% painted against 99.2
        // reports 0.5, and the value can pass 1.
        game->OnCurrentActivityProgress.Raise(paintedPercentage / AutoCompletePercentage);
    }

    // With the default limit of 90000, 89280 texels are exactly 99.2% and do not complete; 89281
    // do.
    if (shouldRemoveLayers || !(paintedPercentage > AutoCompletePercentage)) return;
    shouldRemoveLayers = true;
    if (np::ParticleSystem* shine = ShineParticlesSystem.get()) shine->SetEmissionEnabled(true);
    if (dontInvokeFinishActivity) {
        if (game && !game->OnActivityFinishButWait.empty()) game->OnActivityFinishButWait.Raise();
    } else {
        Invoke("ActivityFinished", activityFinishWait);
    }
}

void PaintCompletionCalculator::ActivityFinished() {
    // Looked up again because the level controller may have gone during the wait.
    GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny();
    if (game && !game->OnActivityFinish.empty()) game->OnActivityFinish.Raise();
}

}  // namespace Prefabs::NailSet
