#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace np {

class GameObject;

// A recipe that builds an object tree: the game's equivalent of a prefab.
// `build` receives the freshly created root and adds components and children to it;
// lifecycle callbacks run only after the whole tree is built.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Every template the game can spawn, by name. Content files refer to templates by these names.
class TemplateLibrary {
public:
    // Registers (or replaces) a template; the returned pointer stays valid for the library's life.
    const ObjectTemplate* Register(std::string name, std::function<void(GameObject&)> build);
    const ObjectTemplate* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
};

}  // namespace np
