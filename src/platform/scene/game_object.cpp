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
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) engine_.RefreshComponent(*components_[i]);
    const auto& kids = transform_.children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject().RefreshActivation();
}

}  // namespace np
