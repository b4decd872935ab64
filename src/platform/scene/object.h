#pragma once

#include <memory>
#include <string>

namespace np {

// Base of everything that lives in a scene and can be destroyed: objects and components.
// Each holds a life token; references (Ref<T>) watch the token, so a reference to a
// destroyed object reads as none at once, even before its memory is released at the end
// of the frame.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsAlive() const { return alive_ != nullptr; }
    std::weak_ptr<const bool> LifeToken() const { return alive_; }

protected:
    // Called once when the object is destroyed; references expire here.
    void EndLife() { alive_.reset(); }

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace np
