/*
 * Looks up loaded records by name, identifier or colour with a linear search in authored order.
 * The catalogue readers rely on it both to refuse duplicates and to resolve references, so a miss
 * is an ordinary result, given as nullptr.
 */
#include "game_core/content/content_database.h"

namespace GameLoop {
namespace {

// The member pointer lets one search serve records with differently named keys, such as
// ToolData::assetName and NailDecorationData::ID. Every unique_ptr in the vector must hold a
// record, as it is dereferenced unchecked.
template <class T, class Key>
T* FindOwned(const std::vector<std::unique_ptr<T>>& records, Key T::*key, std::string_view name) {
    for (const auto& record : records)
        if ((*record).*key == name) return record.get();
    return nullptr;
}

}  // namespace

ToolData* ContentDatabase::FindTool(std::string_view assetName) const {
    return FindOwned(tools, &ToolData::assetName, assetName);
}

NailShapeData* ContentDatabase::FindShape(std::string_view assetName) const {
    return FindOwned(shapes, &NailShapeData::assetName, assetName);
}

StencilDesignDataPerLevel* ContentDatabase::FindStencilDesign(std::string_view assetName) const {
    return FindOwned(stencilDesigns, &StencilDesignDataPerLevel::assetName, assetName);
}

NailDecorationData* ContentDatabase::FindDecoration(std::string_view id) const {
    return FindOwned(decorations, &NailDecorationData::ID, id);
}

CustomersSequence* ContentDatabase::FindSequence(std::string_view assetName) {
    if (customersSequenceOld.assetName == assetName) return &customersSequenceOld;
    if (customersSequenceNew.assetName == assetName) return &customersSequenceNew;
    return nullptr;
}

const CustomersSequence* ContentDatabase::FindSequence(std::string_view assetName) const {
    // Reuses the mutable overload, which must therefore never write to the database.
    return const_cast<ContentDatabase*>(this)->FindSequence(assetName);
}

// Points into a vector of values, so adding a colour later can invalidate the result.
const ColorContentEntry* ContentDatabase::FindColor(Enums::ColorID id) const {
    for (const auto& entry : colors)
        if (entry.colorId == id) return &entry;
    return nullptr;
}

const ShapeContentEntry* ContentDatabase::FindShapeEntry(std::string_view identifier) const {
    for (const auto& entry : shapeCatalogue)
        if (entry.Identifier == identifier) return &entry;
    return nullptr;
}

}  // namespace GameLoop
