/*
 * Builds the shape catalogue from plain content entries and answers lookups by identifier. Each
 * entry yields one record and one reference at the same index; the lookups scan the references,
 * not the records.
 */
#include "nail_model/nail_art_state.h"

namespace NailArt {

namespace {
// The result points into the vector, so it holds only while the list is left unchanged.
const NailArtReference* FindReference(const NailArtReferenceData& data, const std::string& identifier) {
    for (const NailArtReference& reference : data.NailArtReferences) {
        if (reference.Identifier == identifier) return &reference;
    }
    return nullptr;
}
}  // namespace

std::optional<std::string> NailArtState::GetNailArtSpriteFromIdentifier(const std::string& identifier) const {
    const NailArtReference* reference = FindReference(nailArtReferenceData, identifier);
    if (!reference) return std::nullopt;
    return reference->NailArtThumbnail;
}

// Null has two meanings here: no such reference, or a reference that carries no template.
const np::ObjectTemplate* NailArtState::GetNailArtPrefabFromIdentifier(const std::string& identifier) const {
    const NailArtReference* reference = FindReference(nailArtReferenceData, identifier);
    return reference ? reference->nail3DPrefab : nullptr;
}

std::unique_ptr<NailArtState> NailArtState::FromContent(const std::vector<GameLoop::ShapeContentEntry>& entries) {
    auto state = std::make_unique<NailArtState>();
    for (const GameLoop::ShapeContentEntry& entry : entries) {
        auto record = std::make_unique<NailArtData>();
        record->Identifier = entry.Identifier;
        record->isUnlocked = entry.isUnlocked;
        record->thumbnail = entry.thumbnail;
        state->NailArt.push_back(std::move(record));
        state->nailArtReferenceData.NailArtReferences.push_back({entry.Identifier, entry.thumbnail, entry.nail3DPrefab});
    }
    return state;
}

}  // namespace NailArt
