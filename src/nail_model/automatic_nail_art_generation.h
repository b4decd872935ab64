#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace NailArt {

// An authoring operation, never used while playing: assembles the stencil model recipes from
// pairs of sources. Each entry pairs the open area (the negative source: the motifs where the
// paint reaches the nail) with the sticker (the positive source: a sheet with those motifs cut
// out); every stencil model is a copy of the sample model with both filled in, so all stencils
// share one layout (child 0 "Negative", child 1 "Positive" holding the sheet). The result is
// the text of content/models/stencils.json; the developer command np-generate-stencils writes
// it from content/stencil_patterns.json.
class AutomaticNailArtGeneration {
public:
    struct AutomaticStencilData {
        std::string name;            // the pattern: model "Stencil.<name>", sheet "Tex.Stencil.<name>"
        nlohmann::json negativeMesh;  // the open area's motifs
        nlohmann::json positiveMesh;  // the sheet's look: {"color", "pattern"}
    };

    std::string samplePrefab = "Stencil.Base";
    std::vector<AutomaticStencilData> stencilsToGenerate;
    nlohmann::json sheet;  // {"size", "origin", "texture"}: where the sheet lies on a nail

    // Reads the sources (content/stencil_patterns.json); throws std::runtime_error naming the
    // JSON path of a mistake.
    static AutomaticNailArtGeneration FromSources(const nlohmann::json& sources);

    // The recipes: the sample model, one model and one sheet texture per entry.
    nlohmann::json CreateNailArtPrefab() const;
    // The file's text, as committed.
    std::string CreateNailArtPrefabText() const;
};

}  // namespace NailArt
