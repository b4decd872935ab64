#include "tools/tool_templates.h"

#include "interaction/interactable_entity.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "tools/filer.h"
#include "tools/nail_cutter.h"
#include "tools/nail_polish.h"
#include "tools/nail_polish_template.h"
#include "tools/nail_remover_template.h"
#include "tools/offset_tool.h"
#include "tools/tool_alignment.h"
#include "tools/tool_blob_shadow.h"

namespace GameLoop {

namespace {
// Every tool is a draggable entity with a working offset above the nail, looking like its recipe.
void ToolBase(const np::ModelLibrary& models, const char* name, np::GameObject& root, glm::vec3 offset) {
    models.Build(name, root);
    // A tool in hand moves every frame: it casts a cheap soft blob instead of a true shadow.
    for (auto* renderer : root.GetComponentsInChildren<np::MeshRenderer>(true)) renderer->castShadows = false;
    root.AddComponent<ToolBlobShadow>();
    root.AddComponent<Interaction::InteractableEntity>();
    root.AddComponent<OffsetTool>()->offsetValue = offset;
}
}  // namespace

void RegisterToolTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models) {
    const np::ModelLibrary* m = &models;
    templates.Register("Tool.NailPolishRemover", [m](np::GameObject& root) {
        ToolBase(*m, "Tool.NailPolishRemover", root, {});
        EquipNailRemover(root);  // sets the working height too
    });
    templates.Register("Tool.NailPolish", [m](np::GameObject& root) {
        ToolBase(*m, "Tool.NailPolish", root, {});
        EquipNailPolish(root);  // sets the working height too
    });
    templates.Register("Tool.NailArtBrush", [m](np::GameObject& root) {
        ToolBase(*m, "Tool.NailArtBrush", root, {});
        EquipNailArtBrush(root);  // sets the working height too
    });
    templates.Register("Tool.NailCutter", [m](np::GameObject& root) {
        ToolBase(*m, "Tool.NailCutter", root, {0.0f, 0.3f, 0.0f});
        root.AddComponent<NailCutter>();
    });
    templates.Register("Tool.NailFiler", [m](np::GameObject& root) {
        ToolBase(*m, "Tool.NailFiler", root, {0.0f, 0.2f, 0.0f});
        root.AddComponent<Filer>();
        // The board turns to face the nail it is brought to: its box (the board, running back
        // from its front end along -z) searches ahead, and a body that physics takes over only
        // while it touches a nail, with no weight of its own.
        root.AddComponent<np::BoxCollider>(glm::vec3(0.0f, 0.0f, -1.45f), glm::vec3(0.5f, 0.12f, 2.9f));
        auto* body = root.AddComponent<np::Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        root.AddComponent<ToolAlignment>();
    });
    templates.Register("Tool.CuticlePusher",
                       [m](np::GameObject& root) { ToolBase(*m, "Tool.CuticlePusher", root, {0.0f, 0.3f, 0.0f}); });
}

}  // namespace GameLoop
