/*
 * Fills a ContentDatabase by running a fixed table of readers, one per file, all adding to the
 * same database. The order matters, because later files name records that earlier ones loaded. The
 * first problem ends the load, and the caller receives false and a message instead of a partly
 * filled database.
 */
#include "game_core/content/content_loader.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "game_core/content/content_file_loaders.h"

namespace GameLoop {
namespace {

using content_detail::ContentError;
using content_detail::JsonNode;

using FileReader = void (*)(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);

// One reader per file, in the order of ContentLoader::kFiles.
constexpr std::array<std::pair<std::string_view, FileReader>, ContentLoader::kFiles.size()> kReaders{{
    {"tools.json", &content_detail::LoadTools},
    {"shapes.json", &content_detail::LoadShapes},
    {"colors.json", [](const JsonNode& root, const np::TemplateLibrary&, ContentDatabase& db) {
         // LoadColors needs no templates, so the lambda drops them to fit the FileReader
         // signature.
         content_detail::LoadColors(root, db);
     }},
    {"stencils.json", &content_detail::LoadStencils},
    {"decorations.json", &content_detail::LoadDecorations},
    {"customers_old.json", [](const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
         // Both customer files go through one reader; the lambda picks the sequence it fills.
         content_detail::LoadCustomers(root, templates, db, db.customersSequenceOld);
     }},
    {"customers_new.json", [](const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
         content_detail::LoadCustomers(root, templates, db, db.customersSequenceNew);
     }},
    {"sales_days.json", [](const JsonNode& root, const np::TemplateLibrary&, ContentDatabase& db) {
         content_detail::LoadSalesDays(root, db);
     }},
    {"level_generation.json", &content_detail::LoadLevelGeneration},
}};

// Compares the names slot by slot at compile time, so a swapped or renamed file stops the build. A
// forgotten last reader leaves an empty name, which does not match either.
constexpr bool ReadersMatchFiles() {
    for (std::size_t i = 0; i < kReaders.size(); ++i)
        if (kReaders[i].first != std::string_view(ContentLoader::kFiles[i])) return false;
    return true;
}
static_assert(ReadersMatchFiles(), "kReaders must follow ContentLoader::kFiles");

// Errors name files by the folder's own name, e.g. "content/tools.json", which reads the same
// wherever the folder lives.
std::string FolderLabel(const std::string& dir) {
    // For "." inside /game/content this gives "/game/content/", whose filename is empty; the
    // parent path below then yields "content". A trailing slash is handled the same way.
    std::filesystem::path path = std::filesystem::absolute(dir).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    return path.filename().string();
}

}  // namespace

bool ContentLoader::Load(const std::string& dir, const np::TemplateLibrary& templates, ContentDatabase& out,
                         std::string* error) {
    const std::string folder = FolderLabel(dir);
    ContentDatabase db;
    try {
        for (const auto& [file, read] : kReaders) {
            const std::string label = folder + "/" + std::string(file);
            const std::string path = (std::filesystem::path(dir) / file).string();
            const nlohmann::json json = np::ReadJsonFile(path, label);
            read(JsonNode(json, label, "$"), templates, db);
        }
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    } catch (const std::exception& e) {
        // Other exceptions do not name a content file, so the folder is put in front; a
        // ContentError already carries its place.
        if (error) *error = folder + ": unexpected failure while loading content: " + e.what();
        return false;
    }
    // The only write to out, so a failed load leaves its earlier contents alone. Moving keeps the
    // records at their addresses, and the pointers between them stay valid.
    out = std::move(db);
    return true;
}

}  // namespace GameLoop
