#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/preference_store.h"

// Shared plumbing of the shape and colour catalogues: their store and their random draws.
namespace NailArt::detail {

// The running engine's preference store; none (and an error naming `who`) without an engine.
inline np::PreferenceStore* CatalogueStore(const std::string& who) {
    np::Engine* engine = np::Engine::CurrentOrNull();
    if (!engine) {
        np::Log::Error(who + ": no engine is running, so the preference store cannot be reached");
        return nullptr;
    }
    return &engine->prefs();
}

// One entry drawn uniformly among those that `wanted` accepts, through the engine's generator
// so that a seed replays the same draws. None, with an error, when the catalogue is empty or
// holds no entry of the wanted kind (`noneOfKind` says which kind was missing).
template <class T, class Wanted>
T* DrawUniform(const std::vector<std::unique_ptr<T>>& entries, Wanted wanted, const std::string& noneOfKind) {
    if (entries.empty()) {
        np::Log::Error("Cannot select a random item from an empty list");
        return nullptr;
    }
    std::vector<T*> pool;
    pool.reserve(entries.size());
    for (const auto& entry : entries) {
        if (entry && wanted(*entry)) pool.push_back(entry.get());
    }
    if (pool.empty()) {
        np::Log::Error(noneOfKind);
        return nullptr;
    }
    np::Engine* engine = np::Engine::CurrentOrNull();
    if (!engine) {
        np::Log::Error("A random catalogue entry was asked for while no engine is running; none drawn");
        return nullptr;
    }
    const int index = engine->random().Range(0, static_cast<int>(pool.size()));
    return pool[static_cast<size_t>(index)];
}

}  // namespace NailArt::detail
