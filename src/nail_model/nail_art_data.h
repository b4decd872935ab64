#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace NailArt {

// One nail shape of the catalogue and whether the player may choose it. Stored in the
// preference store under its Identifier as {"Identifier":..,"isUnlocked":..,"thumbnail":..};
// the authored record is the factory default.
struct NailArtData {
    std::string Identifier;  // e.g. "Stiletto"; also the record's preference key
    bool isUnlocked = false;
    std::string thumbnail;   // picture asset name

    bool IsUnlocked() const { return isUnlocked; }
    // Unlocking (or locking) is saved at once.
    void SetIsUnlocked(bool value);

    // Writes the record under its key and flushes the store.
    void SaveData() const;
    // Takes the stored record when there is one; otherwise stores the authored one.
    void LoadDataIfNeeded();

    template <class V>
    void VisitFields(V& v) {
        v("Identifier", Identifier);
        v("isUnlocked", isUnlocked);
        v("thumbnail", thumbnail);
    }
};

// Traces name a shape by its identifier.
nlohmann::json ToTraceJson(const NailArtData& shape);

}  // namespace NailArt
