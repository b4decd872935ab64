#include "platform/scene/game_object.h"

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace np {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return !destroyed_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    RefreshActivation();
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != activeInHierarchy()) RefreshActivation();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_.RegisterComponent(*raw);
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
