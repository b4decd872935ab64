#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace np {

using SubscriptionId = std::uint64_t;

// A typed multicast callback. Handlers run synchronously in the order they subscribed.
// Raising is safe while handlers subscribe or unsubscribe: a handler added during a raise
// first runs on the next raise, and a handler removed during a raise is not called again,
// not even later in the same raise. Removing a handler that is not there does nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A free-standing handler; remove it with the returned id.
    SubscriptionId Add(Handler handler) { return Push(nullptr, {}, std::move(handler)); }
    void Remove(SubscriptionId id) {
        for (auto& e : entries_) {
            if (e->id == id && !e->removed) {
                Drop(*e);
                return;
            }
        }
    }

    // A member function of an object: the pair (object, function) is the handler's identity,
    // so adding it twice calls it twice and Remove takes one subscription away (the last).
    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        Push(target, KeyOf(method), [target, method](Args... args) { (target->*method)(args...); });
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        const MethodKey key = KeyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = **it;
            if (!e.removed && e.target == target && e.method == key) {
                Drop(e);
                return;
            }
        }
    }
    // Takes away every handler bound to the object.
    void RemoveAllOf(const void* target) {
        for (auto& e : entries_) {
            if (!e->removed && e->target == target) Mark(*e);
        }
        CompactIfIdle();
    }

    void Raise(Args... args) {
        const size_t count = entries_.size();
        ++raising_;
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (!e.removed) e.handler(args...);
        }
        --raising_;
        if (raising_ == 0 && removedCount_ > 0) Compact();
    }

    size_t subscriberCount() const { return entries_.size() - removedCount_; }
    bool empty() const { return subscriberCount() == 0; }

private:
    struct MethodKey {
        unsigned char bytes[32] = {};
        size_t size = 0;
        friend bool operator==(const MethodKey& a, const MethodKey& b) {
            return a.size == b.size && std::memcmp(a.bytes, b.bytes, a.size) == 0;
        }
    };
    struct Entry {
        SubscriptionId id = 0;
        const void* target = nullptr;
        MethodKey method;
        Handler handler;
        bool removed = false;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "member pointer too large");
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        key.size = sizeof(M);
        return key;
    }

    SubscriptionId Push(const void* target, MethodKey key, Handler handler) {
        auto entry = std::make_unique<Entry>();
        entry->id = nextId_++;
        entry->target = target;
        entry->method = key;
        entry->handler = std::move(handler);
        const SubscriptionId id = entry->id;
        entries_.push_back(std::move(entry));
        return id;
    }

    void Drop(Entry& e) {
        Mark(e);
        CompactIfIdle();
    }
    // Marks only: the list is not touched, so loops over it stay valid.
    void Mark(Entry& e) {
        e.removed = true;
        ++removedCount_;
    }
    void CompactIfIdle() {
        if (raising_ == 0 && removedCount_ > 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
        removedCount_ = 0;
    }

    // Entries live on the heap so that a handler running during a raise stays put while
    // other handlers are added.
    std::vector<std::unique_ptr<Entry>> entries_;
    SubscriptionId nextId_ = 1;
    size_t removedCount_ = 0;
    int raising_ = 0;
};

}  // namespace np
