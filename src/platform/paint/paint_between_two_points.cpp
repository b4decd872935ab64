#include "platform/paint/paint_between_two_points.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/paint/paint_receiver.h"

namespace np {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PaintBetweenTwoPoints::BreakStroke() {
    hasLast_ = false;
    previous_.reset();
}

PaintSphere* PaintBetweenTwoPoints::ResolveSphere() {
    if (PaintSphere* s = sphere.get()) return s;
    PaintSphere* own = gameObject().GetComponent<PaintSphere>();
    if (!own && !reportedNoBrush_) {
        reportedNoBrush_ = true;
        Log::Warning("PaintBetweenTwoPoints on \"" + name() +
                     "\": no PaintSphere set or on the object; nothing is painted");
    }
    return own;
}

const PaintBetweenTwoPoints::StepReport& PaintBetweenTwoPoints::PaintStep() {
    report_ = {};
    PaintSphere* brushSphere = ResolveSphere();
    if (!brushSphere) return report_;
    GameObject* tipObject = tip.get();
    const glm::vec3 current = tipObject ? tipObject->transform().position() : transform().position();
    // A tip with no proper position (a pointer that left the window) paints nothing and ends
    // the stroke; painting resumes as a new stroke once it is back.
    if (!Finite(current)) {
        BreakStroke();
        return report_;
    }

    PaintStroke stroke;
    stroke.brush = brushSphere->brush();
    const bool sameBrush = stroke.brush == previousBrush_;
    if (!hasLast_ || !(glm::length(current - last_) <= maxStepLength)) {
        stroke.segment = {current, current};
    } else {
        stroke.segment = {last_, current};
        if (sameBrush) stroke.previous = previous_;
    }
    // Held still: the last piece ended here with this brush, so a dab here adds nothing.
    if (stroke.previous && stroke.segment.from == stroke.segment.to && stroke.previous->to == current) return report_;

    report_.painted = true;
    PaintReceiver::ForEachActive(gameObject().engine(), [&](PaintReceiver& receiver) {
        const int layer = receiver.gameObject().layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return;
        const PaintSurface::Result r = receiver.Paint(stroke);
        if (r.texelsUnderBrush > 0) ++report_.receiversReached;
        report_.texelsUnderBrush += r.texelsUnderBrush;
        report_.texelsChanged += r.texelsChanged;
    });
    previous_ = stroke.segment;
    previousBrush_ = stroke.brush;
    last_ = current;
    hasLast_ = true;
    return report_;
}

}  // namespace np
