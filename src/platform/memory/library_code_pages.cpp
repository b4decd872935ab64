#include "platform/memory/library_code_pages.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace np {

namespace {
struct Mapping {
    CodeRange range;
    bool code = false;       // r-xp: read-only, executable, private
    bool named = false;      // the library's file
    bool written = false;    // some page has a private copy
    std::int64_t residentKb = 0;
};

std::uintptr_t Hex(std::string_view text) {
    std::uintptr_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

// The number in a "Name:   123 kB" line.
std::int64_t Kilobytes(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string_view rest = line.substr(colon + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    std::int64_t value = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return value;
}

// Each mapping of smaps: a header line "start-end perms offset dev inode   path", then
// "Field: value kB" lines.
template <typename Visit>
void ForEachMapping(std::string_view maps, std::string_view library, Visit visit) {
    Mapping current;
    bool open = false;
    while (!maps.empty()) {
        const size_t eol = maps.find('\n');
        const std::string_view line = maps.substr(0, eol);
        maps.remove_prefix(eol == std::string_view::npos ? maps.size() : eol + 1);
        const size_t dash = line.find('-');
        const size_t space = line.find(' ');
        const bool header = dash != std::string_view::npos && space != std::string_view::npos && dash < space &&
                            line.find(':') > space;  // field lines have their colon first
        if (header) {
            if (open) visit(current);
            current = Mapping{};
            open = true;
            current.range.start = Hex(line.substr(0, dash));
            current.range.end = Hex(line.substr(dash + 1, space - dash - 1));
            current.code = line.substr(space + 1, 4) == "r-xp";
            const size_t slash = line.rfind('/');
            const std::string_view file = slash == std::string_view::npos ? std::string_view() : line.substr(slash + 1);
            current.named = !library.empty() && file.find(library) != std::string_view::npos;
            continue;
        }
        if (!open) continue;
        if (line.starts_with("Rss:")) current.residentKb = Kilobytes(line);
        // Private copies show as anonymous (or as swapped out): the page is no longer the file's.
        if ((line.starts_with("Anonymous:") || line.starts_with("Swap:")) && Kilobytes(line) > 0) {
            current.written = true;
        }
    }
    if (open) visit(current);
}

// Resident file pages of the process in kB (0 where the system does not say).
std::int64_t ResidentFileKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::int64_t kb = 0;
        if (key == "RssFile:" && status >> kb) return kb;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// What KeepReleasingLibraryCode was given, and the file pages resident after the last release.
struct KeptReleasing {
    std::vector<std::string> libraries;
    std::int64_t fileKbAfter = 0;
};
KeptReleasing& Kept() {
    static KeptReleasing kept;
    return kept;
}
// Code that came back is dropped again only when this much more of the files is resident:
// the game's own code and the rasteriser's grow a little while it plays.
constexpr std::int64_t kReleaseAgainFromKb = 4 * 1024;

std::string ReadSmaps() {
    std::ifstream in("/proc/self/smaps");
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::vector<CodeRange> UnwrittenCodeOf(std::string_view maps, std::string_view library) {
    std::vector<CodeRange> ranges;
    ForEachMapping(maps, library, [&ranges](const Mapping& m) {
        if (m.code && m.named && !m.written && m.range.end > m.range.start) ranges.push_back(m.range);
    });
    return ranges;
}

std::int64_t ResidentLibraryCode(std::string_view library) {
    std::int64_t kb = 0;
    ForEachMapping(ReadSmaps(), library, [&kb](const Mapping& m) {
        if (m.code && m.named) kb += m.residentKb;
    });
    return kb * 1024;
}

std::int64_t ReleaseLibraryCode(std::string_view library) {
#if defined(__linux__)
    const std::string maps = ReadSmaps();
    std::int64_t kb = 0;
    ForEachMapping(maps, library, [&kb](const Mapping& m) {
        if (m.code && m.named && !m.written) kb += m.residentKb;
    });
    for (const CodeRange& range : UnwrittenCodeOf(maps, library)) {
        // For a private mapping of a file that no page was written to, the pages come back
        // from the file when next touched.
        madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED);
    }
    return kb * 1024;
#else
    (void)library;
    return 0;
#endif
}

void KeepReleasingLibraryCode(std::string_view library) {
    KeptReleasing& kept = Kept();
    bool known = false;
    for (const std::string& name : kept.libraries) known = known || name == library;
    if (!known) kept.libraries.emplace_back(library);
    ReleaseLibraryCode(library);
    kept.fileKbAfter = ResidentFileKb();
}

std::int64_t IdleReleaseOfLibraryCode() {
    KeptReleasing& kept = Kept();
    if (kept.libraries.empty()) return 0;
    if (ResidentFileKb() < kept.fileKbAfter + kReleaseAgainFromKb) return 0;
    std::int64_t released = 0;
    for (const std::string& library : kept.libraries) released += ReleaseLibraryCode(library);
    kept.fileKbAfter = ResidentFileKb();
    return released;
}

}  // namespace np
