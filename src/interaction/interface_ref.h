#pragma once

#include <cstddef>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Interaction {

// A reference to an object through one of the interaction interfaces that reads as none once
// the component behind it is destroyed, so an interactor never calls into a tool that was
// thrown away between press and release.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    explicit InterfaceRef(I* target) : target_(target) {
        if (auto* component = dynamic_cast<np::Component*>(target)) {
            owner_ = np::Ref<np::Component>(component);
            tracked_ = true;
        }
    }

    I* get() const {
        if (!target_) return nullptr;
        if (tracked_ && !owner_) return nullptr;
        return target_;
    }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* target_ = nullptr;
    np::Ref<np::Component> owner_;
    bool tracked_ = false;  // components expire with their object; plain objects cannot be watched
};

}  // namespace Interaction
