// Authored content is hand-written: any bytes in any content file give an error line, never
// a crash. The first input byte picks the file that the rest replaces.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_core/content/content_loader.h"
#include "game_core/content/content_templates.h"

namespace {
constexpr const char* kWorkspacePrefix = "np-fuzz-content-";

// Copies left by fuzzing processes that were killed before they could clean up.
void RemoveAbandonedWorkspaces() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kWorkspacePrefix, 0) != 0) continue;
        const std::string pid = name.substr(std::string(kWorkspacePrefix).size());
        if (!pid.empty() && !std::filesystem::exists("/proc/" + pid, ec)) std::filesystem::remove_all(entry.path(), ec);
    }
}

// A copy of the content folder for this process, removed when the process ends. It is never
// destroyed, so the exit handler can still name it.
const std::filesystem::path& Workspace() {
    static const std::filesystem::path* dir = [] {
        RemoveAbandonedWorkspaces();
        auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               (kWorkspacePrefix + std::to_string(::getpid())));
        std::filesystem::remove_all(*path);
        std::filesystem::copy(NP_SOURCE_CONTENT_DIR, *path, std::filesystem::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Workspace(), ec);
        });
        return path;
    }();
    return *dir;
}

const np::TemplateLibrary& Templates() {
    static const np::TemplateLibrary library = [] {
        np::TemplateLibrary lib;
        for (auto name : GameLoop::kContentTemplateNames) lib.Register(std::string(name), nullptr);
        return lib;
    }();
    return library;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& files = GameLoop::ContentLoader::kFiles;
    const std::string file = files[data[0] % files.size()];
    const std::filesystem::path target = Workspace() / file;
    const std::filesystem::path original = std::filesystem::path(NP_SOURCE_CONTENT_DIR) / file;
    {
        // The enclosing braces close the stream, so the bytes are on disk before Load reads them.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    GameLoop::ContentDatabase db;
    std::string error;
    GameLoop::ContentLoader::Load(Workspace().string(), Templates(), db, &error);
    // Each input must damage one file only, so the original goes back before the next run.
    std::filesystem::copy_file(original, target, std::filesystem::copy_options::overwrite_existing);
    return 0;
}
