#include "nail_model/finished_nail_paint.h"

#include <algorithm>
#include <vector>

#include "nail_model/nail_layer_paint_gate.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/paint/paint_receiver.h"
#include "platform/scene/game_object.h"

namespace Prefabs::NailSet {

void KeepNailPaintOnlyForDrawing(np::GameObject& nailSet) {
    // The measures go first: none of them may read a count while the pixels go.
    for (auto* calculator : nailSet.GetComponentsInChildren<PaintCompletionCalculator>(true)) {
        calculator->SetEnabled(false);
    }
    for (auto* gate : nailSet.GetComponentsInChildren<NailLayerPaintGate>(true)) gate->SetEnabled(false);
    // A layer that is shown keeps its pixels until the renderer has them; one that is switched
    // off (the old polish, once wiped) is not drawn again on a leaving customer and lets them
    // go at once.
    std::vector<const np::Texture*> shown;
    std::vector<const np::Texture*> atlases;
    for (np::PaintReceiver* receiver : nailSet.GetComponentsInChildren<np::PaintReceiver>(true)) {
        receiver->SetEnabled(false);
        const auto& paint = receiver->paintTexture();
        if (!paint) continue;
        const np::Texture* atlas = paint->texture().get();
        if (receiver->gameObject().activeInHierarchy()) shown.push_back(atlas);
        if (std::find(atlases.begin(), atlases.end(), atlas) == atlases.end()) atlases.push_back(atlas);
        paint->texture()->ReleasePixelsOnceDrawn();
    }
    for (const np::Texture* atlas : atlases) {
        if (std::find(shown.begin(), shown.end(), atlas) == shown.end()) atlas->ReleasePixels();
    }
}

}  // namespace Prefabs::NailSet
