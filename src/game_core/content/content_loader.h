#pragma once

#include <array>
#include <string>

#include "game_core/content/content_database.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// Loads and validates the authored content folder (layout in content/README.md).
class ContentLoader {
public:
    // The files of a content folder, in the order they are read: later files refer to records
    // of earlier ones by name.
    static constexpr std::array<const char*, 9> kFiles{
        "tools.json",     "shapes.json",        "colors.json",       "stencils.json",         "decorations.json",
        "customers_old.json", "customers_new.json", "sales_days.json", "level_generation.json",
    };

    // Reads every file of `dir`, resolving template names against `templates`. On success the
    // content replaces `out` and true is returned. On the first problem `out` is left untouched,
    // false is returned and `error` gets one line naming the file (as "<folder name>/<file>"),
    // the JSON path and the problem, e.g.
    // "content/customers_old.json: $.customers[3].activities: empty activity list".
    static bool Load(const std::string& dir, const np::TemplateLibrary& templates, ContentDatabase& out,
                     std::string* error);
};

}  // namespace GameLoop
