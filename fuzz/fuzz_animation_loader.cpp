// Animation files are hand-written: any bytes in place of one of them give an error line,
// never a crash. The first input byte picks the file of content/animations that the rest
// replaces; the other files are read as they are, so controllers still find their clips.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_library.h"

namespace {
using Documents = std::vector<std::pair<std::string, std::string>>;

const Documents& AuthoredFiles() {
    static const Documents files = [] {
        const std::filesystem::path folder = std::filesystem::path(NP_SOURCE_CONTENT_DIR) / "animations";
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        Documents read;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            read.emplace_back("content/animations/" + path.filename().string(),
                              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        return read;
    }();
    return files;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || AuthoredFiles().empty()) return 0;
    Documents documents = AuthoredFiles();
    documents[data[0] % documents.size()].second.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    np::AnimationLibrary library;
    try {
        library.LoadDocuments(documents);
    } catch (const np::AnimationContentError&) {
        // The one line the developer would see; any other exception is a fault and escapes.
    }
    return 0;
}
