#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace np {

using ListenerId = std::uint64_t;

// The click listeners of a button. Each listener has an identity, so that code that sets a
// button up again and again ("remove my handler, add it again") keeps it registered exactly
// once: a keyed Add with an identity that is already there changes nothing and says so.
//
//   button.onClick.Add(this, &PriceTag::OnClicked);   // false if already registered
//   button.onClick.Remove(this, &PriceTag::OnClicked);
//   const np::ListenerId id = button.onClick.Add([] { ... });  // anonymous: always added
//
// Listeners run in the order they were added. Adding or removing during a click is safe: a
// listener added then first runs on the next click, one removed is not called again.
class ClickListeners {
public:
    ClickListeners() = default;
    ClickListeners(const ClickListeners&) = delete;
    ClickListeners& operator=(const ClickListeners&) = delete;

    ListenerId Add(std::function<void()> fn);
    // Keyed by owner and name.
    bool Add(const void* owner, const std::string& key, std::function<void()> fn);
    // Keyed by object and member function.
    template <class T>
    bool Add(T* target, void (T::*method)()) {
        return AddKeyed(target, MethodKey(method), [target, method] { (target->*method)(); });
    }

    bool Remove(ListenerId id);
    bool Remove(const void* owner, const std::string& key);
    template <class T>
    bool Remove(T* target, void (T::*method)()) {
        return RemoveKeyed(target, MethodKey(method));
    }
    // Every listener of that owner.
    void RemoveAllOf(const void* owner);
    void RemoveAllListeners();

    bool Contains(const void* owner, const std::string& key) const;
    template <class T>
    bool Contains(T* target, void (T::*method)()) const {
        return ContainsKeyed(target, MethodKey(method));
    }
    size_t count() const;

    void Invoke();

private:
    struct Entry {
        ListenerId id = 0;
        const void* owner = nullptr;
        std::string key;  // empty for anonymous listeners
        std::function<void()> fn;
        bool removed = false;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string bytes(sizeof(M) + 1, '\0');
        bytes[0] = '\x01';  // cannot collide with a name given by the caller
        std::memcpy(bytes.data() + 1, &method, sizeof(M));
        return bytes;
    }
    bool AddKeyed(const void* owner, const std::string& key, std::function<void()> fn);
    bool RemoveKeyed(const void* owner, const std::string& key);
    bool ContainsKeyed(const void* owner, const std::string& key) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace np
