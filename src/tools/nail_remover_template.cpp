#include "tools/nail_remover_template.h"

#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "platform/log/log.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_sphere.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "tools/nail_remover.h"
#include "tools/tool_paint_tip.h"
#include "tools/tool_placement.h"
#include "tools/tool_working_heights.h"

namespace GameLoop {

namespace {
constexpr int kEraseBlendMode = 9;
// About the pad's own footprint: riding over the thumbs' crowns it still reaches the lowest
// nails (the little fingers', 0.3 lower) and the sides of each nail, which curve some 0.3 below
// its crown, at nearly full strength, so wiping along a nail takes all of its polish; the soft
// rim keeps the edge of a wipe from looking cut.
constexpr float kEraserRadius = 0.6f;
constexpr float kEraserHardness = 0.7f;
// Fast enough that the pad visibly squashes within a few frames, slow enough to read as soft.
constexpr float kPadBlendSpeed = 6.0f;
}  // namespace

void EquipNailRemover(np::GameObject& root) {
    np::Transform* tipTransform = root.transform().Find("PaintTip");
    np::Transform* padTransform = root.transform().Find("CottonPad");
    if (!tipTransform || !padTransform) {
        np::Log::Error("Tool.NailPolishRemover: the model lacks its \"PaintTip\" or \"CottonPad\"; the pad cannot erase");
        return;
    }
    np::GameObject& tip = tipTransform->gameObject();

    auto* eraser = &AddPaintTip(tip, kEraseBlendMode, kEraserRadius, kEraserHardness, Enums::Layers::RemovableNailLayer);

    auto* remover = root.AddComponent<NailRemover>();
    remover->hitBetween = eraser;
    remover->CottonPadSkinMeshWithBlendShapes = padTransform->gameObject().GetComponent<np::MeshRenderer>();
    remover->PaintTip = &tip;
    remover->PaintableMeshesLayerMask = np::LayerMask::Of(Enums::Layers::RemovableNailLayer);
    remover->BlendSpeed = kPadBlendSpeed;
    remover->removerRubSoundEffect = "Remover.Rub";
    remover->removerHoldSoundEffect = "Remover.Hold";
    remover->removerReleaseSoundEffect = "Remover.Release";
    remover->HapticTypeToUse = "light";

    PlaceOverTheHands(root, ToolWorkingHeights::kRemoverTipHeight);
}

}  // namespace GameLoop
