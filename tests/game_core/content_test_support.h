#pragma once

#include <string>

#include "game_core/content/content_templates.h"
#include "platform/scene/object_template.h"

namespace game_flow_test {

// A library holding an empty template under every name the authored content uses.
inline np::TemplateLibrary ContentTemplates() {
    np::TemplateLibrary library;
    for (std::string_view name : GameLoop::kContentTemplateNames) library.Register(std::string(name), [](np::GameObject&) {});
    return library;
}

inline std::string SourceContentDir() { return NP_SOURCE_CONTENT_DIR; }

}  // namespace game_flow_test
