/*
 * Registers one template per decoration kind, each building the model of the same name.
 */
#include "upgrades/decoration_templates.h"

#include <string>

#include "platform/scene/game_object.h"

namespace GameLoop {

void RegisterDecorationTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models) {
    const np::ModelLibrary* m = &models;
    for (const char* kind : {"Bow", "Pearl", "Star", "Heart", "Rhinestone", "Flower"}) {
        const std::string name = std::string("Decoration.") + kind;
        // Keeps a pointer to the model library, which must outlive the templates; the name is
        // copied because the loop's string does not last.
        templates.Register(name, [m, name](np::GameObject& root) {
            m->Build(name, root);
            root.SetTag("Untagged");
        });
    }
}

}  // namespace GameLoop
