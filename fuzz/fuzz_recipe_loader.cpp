// Model recipes are hand-written: any bytes as a recipe file give an error line, never a
// crash. The input is read as one file of content/models, on its own; every distinct shape of
// the models it defines is then made, with the blend-shape deformers and occluders on it, so the mesh
// generators see the parameters too. (ModelLibrary::Build would keep every mesh for the rest
// of the process; the fuzzer makes far too many for that.)
#include <cstdint>
#include <set>
#include <string>

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/texture.h"

namespace {
void MakeShapes(const np::PartRecipe& part, std::set<std::string>& made) {
    for (const np::MeshPiece& piece : part.pieces) {
        if (!made.insert(piece.key).second) continue;
        const std::shared_ptr<np::Mesh> mesh = piece.build.make();
        if (piece.build.makeCoarse) piece.build.makeCoarse();
        for (const np::BlendShapeRecipe& target : part.blendShapes) np::DeformedPositions(*mesh, target.steps);
        np::ApplyOccluders(*mesh, part.occluders);
    }
    for (const np::PartRecipe& child : part.children) MakeShapes(child, made);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    np::TextureLibrary textures;
    np::ModelLibrary library;
    std::string error;
    if (!library.LoadDocuments({{"content/models/fuzz.json", text}}, textures, &error)) return 0;
    std::set<std::string> made;
    for (const std::string& name : library.Names()) MakeShapes(library.Find(name)->root, made);
    return 0;
}
