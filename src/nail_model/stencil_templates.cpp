/*
 * Registers an object template for each model whose name starts with the stencil prefix, the
 * shared base left out. When a template makes an object, the model's parts are built first and
 * then equipped: movement on the root, a paint receiver and mask on the open area, a layer for the
 * sticker, and an animator. A lacking part or controller is logged, and whatever is there is still
 * set up.
 */
#include "nail_model/stencil_templates.h"

#include <string>

#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/stencil_movement_system.h"
#include "nail_model/stencil_paint_mask.h"
#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/paint/paint_receiver.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

namespace {
constexpr const char* kPrefix = "Stencil.";
constexpr const char* kSample = "Stencil.Base";

void EquipStencil(np::GameObject& root, const np::AnimationLibrary& animations) {
    auto* movement = root.AddComponent<NailArt::StencilMovementSystem>();
    movement->firstStencilPosition = kFirstStencilPosition;
    np::Transform* negative = root.transform().Find("Negative");
    np::Transform* positive = root.transform().Find("Positive");
    // Stays null when "Positive" is absent or has no child, so both cases end in the same error
    // below.
    np::Transform* sheet = positive && positive->childCount() > 0 ? positive->GetChild(0) : nullptr;
    if (!negative || !sheet) {
        np::Log::Error("stencil model \"" + root.name() + "\" lacks its \"Negative\" part or its sticker under \"Positive\"; "
                       "it cannot mask the nails");
    }
    if (negative) {
        np::GameObject& open = negative->gameObject();
        open.SetLayer(Enums::Layers::PaintableNailLayer);  // the brush's paint reaches it
        auto* receiver = open.AddComponent<np::PaintReceiver>();
        receiver->showPaint = false;
        receiver->SetEnabled(false);  // takes paint only once settled
        open.AddComponent<NailArt::StencilPaintMask>();
        // Switches off drawing only; the mesh itself stays, since the receiver takes paint where
        // it lies.
        for (auto* renderer : open.GetComponentsInChildren<np::MeshRenderer>(true)) renderer->SetEnabled(false);
        movement->negativeStencil = &open;
    }
    if (sheet) {
        // Catches the brush only once settled; a sticker on its way or peeling is not painted on.
        sheet->gameObject().SetLayer(Enums::Layers::PickableLayer);
        movement->positiveSheet = &sheet->gameObject();
    }
    for (auto* renderer : root.GetComponentsInChildren<np::MeshRenderer>(true)) renderer->castShadows = false;
    if (auto controller = animations.FindController(kStencilControllerName)) {
        movement->stencilAnimator = root.AddComponent<np::Animator>(controller);
    } else {
        np::Log::Error("stencil model \"" + root.name() + "\": no animation controller \"" + kStencilControllerName +
                       "\" in content/animations; it is pressed on and peeled off without moving");
    }
}
}  // namespace

void RegisterStencilTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models,
                              const np::AnimationLibrary& animations) {
    // The templates keep these pointers and use them at each making, so both libraries must
    // outlive `templates`.
    const np::ModelLibrary* m = &models;
    const np::AnimationLibrary* a = &animations;
    for (const std::string& name : models.Names()) {
        // Searching from position 0 only accepts the prefix at the very start of the name.
        if (name.rfind(kPrefix, 0) != 0 || name == kSample) continue;
        templates.Register(name, [m, a, name](np::GameObject& root) {
            m->Build(name, root);
            // Must follow Build, which makes the children that EquipStencil looks up by name.
            EquipStencil(root, *a);
        });
    }
}

}  // namespace GameLoop
