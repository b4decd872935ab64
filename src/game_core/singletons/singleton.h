#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace GameLoop {

namespace detail {
// Readable type name for the hidden object that carries a created single instance.
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(T).name();
}

// Finds an active T in the loaded scenes, or makes a hidden object carrying a new one.
template <class T>
T* FindOrCreate() {
    np::Engine* engine = np::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    if (T* found = engine->FindObjectOfType<T>()) return found;
    np::GameObject& holder = engine->CreateObject(TypeName<T>() + " (single instance)");
    holder.SetHidden(true);
    return holder.AddComponent<T>();
}
}  // namespace detail

// A component of which one instance lives per scene. `Instance()` returns the cached one,
// else finds one in the loaded scenes, else creates it on a hidden object. It ends with its
// scene; the next access after that finds or creates a new one. `Base` is the component it
// derives from: a single instance that is also another single instance's face (the level
// controller is the game hub) names that one here.
template <class T, class Base = np::Component>
class Singleton : public Base {
public:
    static T* Instance() {
        if (T* cached = cached_.get()) return cached;
        T* instance = detail::FindOrCreate<T>();
        cached_ = np::Ref<T>(instance);
        return instance;
    }
    // The current instance if one is cached or exists; never creates one.
    static T* InstanceIfAny() {
        if (T* cached = cached_.get()) return cached;
        np::Engine* engine = np::Engine::CurrentOrNull();
        if (!engine) return nullptr;
        T* found = engine->FindObjectOfType<T>();
        cached_ = np::Ref<T>(found);
        return found;
    }

private:
    static inline np::Ref<T> cached_;
};

// A single instance that survives scene changes. The first one created registers itself and
// moves its object into the surviving scene; any later copy (for example arriving with a
// reloaded scene) destroys its own object, so the first keeps its state.
template <class T>
class SingletonPersistent : public np::Component {
public:
    static T* Instance() {
        if (T* registered = registered_.get()) return registered;
        detail::FindOrCreate<T>();
        return registered_.get();
    }
    static T* InstanceIfAny() { return registered_.get(); }

protected:
    // Runs on the surviving instance only, in place of Awake.
    virtual void OnSingletonAwake() {}

private:
    void Awake() final {
        if (T* existing = registered_.get(); existing && existing != this) {
            engine().Destroy(&gameObject());
            return;
        }
        registered_ = np::Ref<T>(static_cast<T*>(this));
        engine().DontDestroyOnLoad(gameObject());
        OnSingletonAwake();
    }

    static inline np::Ref<T> registered_;
};

}  // namespace GameLoop
