#include "nail_model/stencil_templates.h"

#include <string>

#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

void RegisterStencilTemplates(np::TemplateLibrary& templates) {
    for (const char* pattern : {"Hearts", "Stars", "Dots", "Leaves", "Flowers", "Stripes"}) {
        templates.Register(std::string("Stencil.") + pattern, [](np::GameObject& root) {
            for (const char* part : {"Negative", "Positive"}) {
                np::GameObject& child = root.engine().CreateObject(part);
                child.transform().SetParent(&root.transform(), false);
            }
        });
    }
}

}  // namespace GameLoop
