#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_stroke.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace np {

// Paints along a tool tip's path. While enabled, once per frame (after every Update and
// tween, when the tool has reached its place), it paints the capsule from the tip's position
// of the last frame to its current one onto every enabled PaintReceiver it reaches, so a fast
// stroke leaves no gaps. Enabling starts a new stroke with a single dab at the tip; holding
// the tip still adds nothing, and the pieces of one stroke join without double strength
// where they meet (see PaintStroke).
class PaintBetweenTwoPoints : public Component {
public:
    // The brush; none: the PaintSphere on this object.
    Ref<PaintSphere> sphere;
    // The point that paints; none: this object's position.
    Ref<GameObject> tip;
    // Physics layers (bit per layer number) of the objects whose receivers take paint.
    std::uint32_t layerMask = 0xFFFFFFFFu;
    // A jump longer than this (world units) in one frame starts a new stroke where the tip
    // landed instead of painting a line across everything in between. The default is far
    // beyond what a finger can cover on screen in one frame (the hands view is about 12 units
    // tall), so only a pointer that left the window and came back elsewhere trips it.
    float maxStepLength = 100.0f;

    struct StepReport {
        bool painted = false;      // a piece was painted (false: disabled, held still, no brush)
        int receiversReached = 0;  // receivers with texels under the brush
        int texelsUnderBrush = 0;
        int texelsChanged = 0;
    };

    // One step now, from the last point to the tip's current position; LateUpdate calls it
    // every frame while the component is enabled.
    const StepReport& PaintStep();
    // Forgets the last point: the next step starts a new stroke.
    void BreakStroke();
    const StepReport& lastStep() const { return report_; }

protected:
    void OnEnable() override { BreakStroke(); }
    void OnDisable() override { BreakStroke(); }
    void LateUpdate() override { PaintStep(); }

private:
    PaintSphere* ResolveSphere();

    bool hasLast_ = false;
    glm::vec3 last_{0.0f};
    std::optional<PaintSegment> previous_;
    PaintBrush previousBrush_;
    StepReport report_;
    bool reportedNoBrush_ = false;
};

}  // namespace np
