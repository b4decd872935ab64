#include "nail_model/nail_layer_paint_gate.h"

#include "platform/scene/game_object.h"

namespace Prefabs::NailSet {

void NailLayerPaintGate::Sync() {
    if (!gathered_) {
        // The layer's nails are fixed once the template is built; gather them once.
        for (np::PaintReceiver* receiver : gameObject().GetComponentsInChildren<np::PaintReceiver>(true))
            receivers_.emplace_back(receiver);
        gathered_ = true;
    }
    if (receivers_.empty()) return;
    const np::PaintReceiver* lead = receivers_.front().get();
    if (!lead) return;
    const bool on = lead->enabled();
    for (std::size_t i = 1; i < receivers_.size(); ++i) {
        np::PaintReceiver* receiver = receivers_[i].get();
        if (receiver && receiver->enabled() != on) receiver->SetEnabled(on);
    }
}

}  // namespace Prefabs::NailSet
