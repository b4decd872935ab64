#include "platform/scene/game_object.h"

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace np {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    engine_.NoteHierarchyChange();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    // The whole subtree answers right before any hook runs: a hook may look at any of it.
    UpdateActiveInHierarchy();
    engine_.NoteHierarchyChange();
    RefreshActivation();
}

void GameObject::UpdateActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children's answers follow from this one
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children()) child->gameObject().UpdateActiveInHierarchy();
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    UpdateActiveInHierarchy();
    engine_.NoteHierarchyChange();
    if (wasActiveInHierarchy != activeInHierarchy()) RefreshActivation();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_.RegisterComponent(*raw);
    engine_.NoteHierarchyChange();
    if (!engine_.lifecycleSuspended()) engine_.RefreshComponent(*raw);
}

void GameObject::RefreshActivation() {
    if (engine_.lifecycleSuspended()) return;
    // Walk copies: a hook may destroy a component or child (which leaves the lists at once) or
    // add one (which brings itself up to date as it is attached). Destroyed ones are kept in
    // memory until the end of the frame and are skipped.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (const auto& c : components_) components.push_back(c.get());
    for (Component* c : components) engine_.RefreshComponent(*c);
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* kid : kids) kid->gameObject().RefreshActivation();
}

}  // namespace np
