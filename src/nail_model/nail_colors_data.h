#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"

namespace NailArt {

// One polish colour of the catalogue and whether the player may use it. Stored in the
// preference store under its ColorID name ("Gloss_Red") as
// {"colorId":2,"nailPolishColor":{"r":..,"g":..,"b":..,"a":..},"previewSpr":..,"isUnlocked":..}.
struct NailColorsData {
    Enums::ColorID colorId = Enums::ColorID::None;
    np::Color nailPolishColor;  // the tone of bottle, brush and particles
    std::string previewSpr;     // picture asset name
    bool isUnlocked = false;

    bool IsUnlocked() const { return isUnlocked; }
    // Unlocking (or locking) is saved at once.
    void SetIsUnlocked(bool value);

    // The record's preference key: the colour's name.
    std::string Key() const { return Enums::EnumName(colorId); }
    // Writes the record under its key and flushes the store.
    void SaveData() const;
    // Before any level has been recorded (no "Level" key) the authored values are written;
    // from then on the stored record wins. A colour added after that has no record yet and
    // keeps its authored values.
    void LoadDataIfNeeded();

    template <class V>
    void VisitFields(V& v) {
        v("colorId", colorId);
        v("nailPolishColor", nailPolishColor);
        v("previewSpr", previewSpr);
        v("isUnlocked", isUnlocked);
    }
};

// Traces name a colour by its ColorID name.
nlohmann::json ToTraceJson(const NailColorsData& color);

}  // namespace NailArt
