/*
 * Looks up and draws nail shapes from the shared catalogue, and keeps one integer flag in the
 * preference store. Start loads the stored records, and the draws and the locked check then read
 * the unlock flags held in memory. Without a catalogue the queries return an empty result rather
 * than fail.
 */
#include "nail_model/nail_art_state_manager.h"

#include "game_core/vocabulary/pref_keys.h"
#include "nail_model/catalogue_support.h"

namespace NailArt {

namespace {
// Stands in for the list when no catalogue is set. It lives as long as the program, so the draws
// can bind a reference to it without copying a vector of unique_ptrs, which could not be copied.
const std::vector<std::unique_ptr<NailArtData>> kNoShapes;
}

// The operation name serves only the log text. CheckIfHasLockedNail and GetSpecificNail test the
// pointer themselves and stay silent.
bool NailArtStateManager::HasState(const char* operation) const {
    if (nailArtState) return true;
    np::Log::Error(std::string("NailArtStateManager::") + operation + ": no shape catalogue (nailArtState) is set");
    return false;
}

int NailArtStateManager::usedUnlockedNailShape() const {
    np::PreferenceStore* store = detail::CatalogueStore("NailArtStateManager");
    // A missing store reads as 0, the same as a flag that was never written.
    return store ? store->GetInt(Enums::PrefKeys::UsedUnlockedNailShape, 0) : 0;
}

void NailArtStateManager::SetUsedUnlockedNailShape(int value) {
    np::PreferenceStore* store = detail::CatalogueStore("NailArtStateManager");
    if (!store) return;
    store->SetInt(Enums::PrefKeys::UsedUnlockedNailShape, value);
    store->Save();
}

std::optional<std::string> NailArtStateManager::GetNailArtImageById(const std::string& identifier) const {
    if (!HasState("GetNailArtImageById")) return std::nullopt;
    return nailArtState->GetNailArtSpriteFromIdentifier(identifier);
}

const np::ObjectTemplate* NailArtStateManager::GetNailArtPrefabById(const std::string& identifier) const {
    if (!HasState("GetNailArtPrefabById")) return nullptr;
    return nailArtState->GetNailArtPrefabFromIdentifier(identifier);
}

NailArtData* NailArtStateManager::GetRandomNail() const {
    const auto& shapes = nailArtState ? nailArtState->NailArt : kNoShapes;
    return detail::DrawUniform(shapes, [](const NailArtData&) { return true; }, "");
}

NailArtData* NailArtStateManager::GetRandomUnlockedNail() const {
    const auto& shapes = nailArtState ? nailArtState->NailArt : kNoShapes;
    // The filter reads the flag at the moment of the draw, so a shape unlocked just before can
    // already be picked.
    return detail::DrawUniform(
        shapes, [](const NailArtData& shape) { return shape.IsUnlocked(); },
        "Cannot select a random unlocked nail shape: no shape of the catalogue is unlocked");
}

NailArtData* NailArtStateManager::GetRandomLockedNail() const {
    const auto& shapes = nailArtState ? nailArtState->NailArt : kNoShapes;
    return detail::DrawUniform(
        shapes, [](const NailArtData& shape) { return !shape.IsUnlocked(); },
        "Cannot select a random locked nail shape: every shape of the catalogue is unlocked");
}

// False also covers a missing or empty catalogue, so it does not prove that everything is
// unlocked. Asking this first avoids the error GetRandomLockedNail logs when nothing is locked.
bool NailArtStateManager::CheckIfHasLockedNail() const {
    if (!nailArtState) return false;
    for (const auto& shape : nailArtState->NailArt) {
        if (shape && !shape->IsUnlocked()) return true;
    }
    return false;
}

NailArtData* NailArtStateManager::GetSpecificNail(const std::string& identifier) const {
    if (!nailArtState) return nullptr;
    for (const auto& shape : nailArtState->NailArt) {
        // The catalogue keeps ownership of the returned record, and a change made through the
        // pointer is seen by all who use that shape.
        if (shape && shape->Identifier == identifier) return shape.get();
    }
    return nullptr;
}

void NailArtStateManager::LoadDataOfEveryShape() {
    if (!HasState("LoadDataOfEveryShape")) return;
    for (const auto& shape : nailArtState->NailArt) {
        if (shape) shape->LoadDataIfNeeded();
    }
}

// Before this has run the records hold their authored flags, so an earlier draw may disagree with
// what the player has unlocked.
void NailArtStateManager::Start() { LoadDataOfEveryShape(); }

}  // namespace NailArt
