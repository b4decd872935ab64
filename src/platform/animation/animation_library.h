#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/json/json_node.h"

namespace np {

// A problem in an animation file, already worded as the one line the developer sees:
// "content/animations/customer_body.json: $.clips[2].curves[0].property: unknown property ...".
using AnimationContentError = JsonError;

// The authored clips and controllers, read from JSON files (format: content/animations/README.md).
//
// Every file may hold "clips" and "controllers"; controllers name clips of any file, so all
// clips are read before any controller. Loading stops at the first problem with an
// AnimationContentError whose message is one line naming the file, the JSON path and what is
// wrong; nothing of a failed load is kept.
class AnimationLibrary {
public:
    // Reads every *.json file directly in `folder`, in file-name order. `label` stands for the
    // folder in messages ("content/animations").
    void LoadFolder(const std::filesystem::path& folder, const std::string& label);
    // The same for documents in memory: (label naming the file, JSON text) pairs.
    void LoadDocuments(const std::vector<std::pair<std::string, std::string>>& documents);

    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
    std::vector<std::string> ClipNames() const;
    std::vector<std::string> ControllerNames() const;

private:
    struct Document {
        std::string label;
        nlohmann::json json;
    };
    void LoadParsed(const std::vector<Document>& documents);

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace np
