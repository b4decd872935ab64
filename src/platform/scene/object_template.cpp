/*
 * Stores object-building recipes by name and hands out pointers to them.
 */
#include "platform/scene/object_template.h"

namespace np {

const ObjectTemplate* TemplateLibrary::Register(std::string name, std::function<void(GameObject&)> build) {
    auto& slot = templates_[name];
    // An existing entry is refilled in place rather than reallocated, so pointers from earlier
    // Register or Find calls stay valid and see the new build function.
    if (!slot) slot = std::make_unique<ObjectTemplate>();
    slot->name = std::move(name);
    slot->build = std::move(build);
    return slot.get();
}

const ObjectTemplate* TemplateLibrary::Find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(templates_.size());
    for (const auto& [name, tmpl] : templates_) names.push_back(name);
    return names;
}

}  // namespace np
