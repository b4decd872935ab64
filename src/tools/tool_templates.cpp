#include "tools/tool_templates.h"

#include "interaction/interactable_entity.h"
#include "platform/scene/game_object.h"
#include "tools/filer.h"
#include "tools/nail_art_brush.h"
#include "tools/nail_cutter.h"
#include "tools/nail_polish.h"
#include "tools/offset_tool.h"

namespace GameLoop {

namespace {
// Every tool is a draggable entity with a working offset above the nail.
void ToolBase(np::GameObject& root, glm::vec3 offset) {
    root.AddComponent<Interaction::InteractableEntity>();
    root.AddComponent<OffsetTool>()->offsetValue = offset;
}
}  // namespace

void RegisterToolTemplates(np::TemplateLibrary& templates) {
    templates.Register("Tool.NailPolishRemover", [](np::GameObject& root) { ToolBase(root, {0.0f, 0.4f, 0.0f}); });
    templates.Register("Tool.NailPolish", [](np::GameObject& root) {
        ToolBase(root, {0.0f, 0.6f, 0.0f});
        root.AddComponent<NailPolish>();
    });
    templates.Register("Tool.NailArtBrush", [](np::GameObject& root) {
        ToolBase(root, {0.0f, 0.6f, 0.0f});
        root.AddComponent<NailArtBrush>();
    });
    templates.Register("Tool.NailCutter", [](np::GameObject& root) {
        ToolBase(root, {0.0f, 0.3f, 0.0f});
        root.AddComponent<NailCutter>();
    });
    templates.Register("Tool.NailFiler", [](np::GameObject& root) {
        ToolBase(root, {0.0f, 0.2f, 0.0f});
        root.AddComponent<Filer>();
    });
    templates.Register("Tool.CuticlePusher", [](np::GameObject& root) { ToolBase(root, {0.0f, 0.3f, 0.0f}); });
}

}  // namespace GameLoop
