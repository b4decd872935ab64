#pragma once

#include <vector>

#include "platform/paint/paint_receiver.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Prefabs::NailSet {

// Makes the ten nails of a paint layer take paint as one: each nail carries its own receiver
// (so a tool's sweep that hits a nail finds it paintable), but the layer's first receiver
// speaks for all of them. Switching it off, as the nail set does once a base coat is confirmed,
// switches every nail of the layer off before the next stroke lands; switching it on again
// brings them back. Sits on the layer object; the receivers are those below it.
class NailLayerPaintGate : public np::Component {
public:
    // Brings every other receiver of the layer in line with the first one now.
    void Sync();

protected:
    void OnEnable() override { Sync(); }
    // Both before and after the other components' updates, so that a switch made in any
    // update is followed before the painting tools paint (they paint in their late update).
    void Update() override { Sync(); }
    void LateUpdate() override { Sync(); }

private:
    std::vector<np::Ref<np::PaintReceiver>> receivers_;  // first one leads
    bool gathered_ = false;
};

}  // namespace Prefabs::NailSet
