/*
 * Keeps preferences in one ordered map from key to a variant, whose active alternative doubles as
 * the value's kind. Typed reads share one lookup that yields null on a miss, and setters assign
 * straight into the map. Grouped writes change that same map directly and are undone from a copy
 * if they throw.
 */
#include "platform/store/memory_preference_store.h"

namespace np {
namespace {

template <class T, class Map>
const T* Find(const Map& values, const std::string& key) {
    auto it = values.find(key);
    // get_if does not convert: after SetInt("a", 1), GetFloat("a", 7.0f) gives 7. The pointer aims
    // into the map, so use it before that key is written or erased.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int MemoryPreferenceStore::GetInt(const std::string& key, int def) {
    const int* value = Find<int>(values_, key);
    return value ? *value : def;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) {
    const float* value = Find<float>(values_, key);
    return value ? *value : def;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, std::string def) {
    const std::string* value = Find<std::string>(values_, key);
    return value ? *value : def;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { values_[key] = value; }

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::vector<std::string> MemoryPreferenceStore::Keys() {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // std::map iterates in ascending key order, so no sort is needed.
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::optional<PreferenceStore::Kind> MemoryPreferenceStore::KindOf(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::Text;
}

bool MemoryPreferenceStore::WriteTogether(const std::function<void()>& writes) {
    // Copies the whole map, because `writes` may touch any key or call DeleteAll.
    auto before = values_;
    try {
        writes();
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
    return true;
}

}  // namespace np
