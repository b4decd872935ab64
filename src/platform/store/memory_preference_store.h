#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/preference_store.h"

namespace np {

// A preference store that lives in memory only: for tests and for tools that must not touch
// the player's data. Behaves like the persistent store in every respect except durability.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, std::string def = "") override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}
    std::vector<std::string> Keys() override;
    std::optional<Kind> KindOf(const std::string& key) override;
    // A failure cannot happen in memory; writes that throw leave the store as it was.
    bool WriteTogether(const std::function<void()>& writes) override;
    const std::string& failure() const override { return failure_; }

private:
    std::string failure_;
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

}  // namespace np
