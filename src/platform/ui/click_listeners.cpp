/*
 * Keeps click handlers in the order they were added and runs them on Invoke. Removal only marks an
 * entry; Compact erases marked entries once no Invoke is running, so handlers can change the list
 * while it is being walked. Lookups and counts skip marked entries.
 */
#include "platform/ui/click_listeners.h"

#include <algorithm>

namespace np {

ListenerId ClickListeners::Add(std::function<void()> fn) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->fn = std::move(fn);
    const ListenerId id = e->id;
    entries_.push_back(std::move(e));
    return id;
}

// An empty key registers an anonymous listener and the owner is not stored. Ids start at 1, so the
// result is true.
bool ClickListeners::Add(const void* owner, const std::string& key, std::function<void()> fn) {
    if (key.empty()) return Add(std::move(fn)) != 0;
    return AddKeyed(owner, key, std::move(fn));
}

bool ClickListeners::AddKeyed(const void* owner, const std::string& key, std::function<void()> fn) {
    // Entries marked as removed do not count, so a handler can remove and re-add itself during a
    // click; the new entry goes to the end.
    if (ContainsKeyed(owner, key)) return false;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->key = key;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return true;
}

bool ClickListeners::Remove(ListenerId id) {
    for (auto& e : entries_) {
        if (!e->removed && e->id == id) {
            e->removed = true;
            Compact();
            return true;
        }
    }
    return false;
}

bool ClickListeners::Remove(const void* owner, const std::string& key) { return RemoveKeyed(owner, key); }

bool ClickListeners::RemoveKeyed(const void* owner, const std::string& key) {
    for (auto& e : entries_) {
        if (!e->removed && e->owner == owner && e->key == key) {
            e->removed = true;
            Compact();
            return true;
        }
    }
    return false;
}

// Anonymous entries have a null owner, so passing null removes them.
void ClickListeners::RemoveAllOf(const void* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) e->removed = true;
    }
    Compact();
}

void ClickListeners::RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    Compact();
}

bool ClickListeners::Contains(const void* owner, const std::string& key) const { return ContainsKeyed(owner, key); }

bool ClickListeners::ContainsKeyed(const void* owner, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->removed && e->owner == owner && e->key == key; });
}

size_t ClickListeners::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; }));
}

void ClickListeners::Invoke() {
    // The count is taken first, so listeners added during the loop wait for the next Invoke.
    // Entries are held by pointer, so `e` stays valid when the vector grows.
    const size_t n = entries_.size();
    ++invoking_;
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.removed && e.fn) {
            auto fn = e.fn;  // the listener may remove itself
            fn();
        }
    }
    --invoking_;
    Compact();
}

void ClickListeners::Compact() {
    // Invokes can nest, hence a counter: only the outermost one erases, so outer loops keep their
    // indices.
    if (invoking_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

}  // namespace np
