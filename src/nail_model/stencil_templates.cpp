/*
 * Registers one template per fixed pattern name; its callback builds the model under the given
 * root, then makes the open area paintable.
 */
#include "nail_model/stencil_templates.h"

#include <string>

#include "platform/paint/paint_receiver.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

void RegisterStencilTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models) {
    const np::ModelLibrary* m = &models;
    for (const char* pattern : {"Hearts", "Stars", "Dots", "Leaves", "Flowers", "Stripes"}) {
        const std::string name = std::string("Stencil.") + pattern;
        // The lambda copies `name` but keeps only a pointer to `models`, so that library must
        // outlive the templates.
        templates.Register(name, [m, name](np::GameObject& root) {
            m->Build(name, root);
            // The open area takes the nail-art brush's paint.
            if (np::Transform* negative = root.transform().Find("Negative"))
                negative->gameObject().AddComponent<np::PaintReceiver>();
        });
    }
}

}  // namespace GameLoop
