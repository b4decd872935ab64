// Model recipes are hand-written: any bytes as a recipe file give an error line, never a
// crash. The input is read as one file of content/models, on its own.
#include <cstdint>
#include <string>

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    np::TextureLibrary textures;
    np::ModelLibrary library;
    std::string error;
    library.LoadDocuments({{"content/models/fuzz.json", text}}, textures, &error);
    return 0;
}
