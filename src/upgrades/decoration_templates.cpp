#include "upgrades/decoration_templates.h"

#include <string>

#include "platform/scene/game_object.h"

namespace GameLoop {

void RegisterDecorationTemplates(np::TemplateLibrary& templates) {
    for (const char* kind : {"Bow", "Pearl", "Star", "Heart", "Crystal", "Butterfly"}) {
        templates.Register(std::string("Decoration.") + kind, [](np::GameObject& root) { root.SetTag("Untagged"); });
    }
}

}  // namespace GameLoop
