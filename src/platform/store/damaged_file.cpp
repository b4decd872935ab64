/*
 * Moves a bad file out of the way under a time-stamped name and takes its companion files along
 * with the same new stem. A candidate name is used only if it and its companion names are free,
 * and the rename itself again refuses to replace a file. The main file goes first; if that fails,
 * the companions stay where they are.
 */
#include "platform/store/damaged_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace np {
namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// lstat does not follow links, so a dangling symlink still counts as a taken name.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// rename() that refuses to replace an existing target. Falls back to check-then-rename on
// file systems without RENAME_NOREPLACE; the window there is harmless for a per-user folder.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool NameIsFree(const std::string& base) {
    if (Exists(base)) return false;
    for (const char* suffix : kCompanions) {
        if (Exists(base + suffix)) return false;
    }
    return true;
}

}  // namespace

bool MoveDamagedFileAside(const std::string& path, std::string* movedTo, std::string* error) {
    const std::string stem = path + ".damaged-" + TimeStamp();
    std::string target;
    int rc = EEXIST;
    // rc starts as EEXIST and stays so while names are taken, which keeps the loop going; any
    // other error ends it at once.
    for (int attempt = 1; attempt <= 1000 && rc == EEXIST; ++attempt) {
        target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (!NameIsFree(target)) continue;
        rc = RenameNoReplace(path, target);
    }
    if (rc != 0) {
        if (error) *error = "could not rename it to " + target + ": " + std::strerror(rc);
        return false;
    }
    if (movedTo) *movedTo = target;

    // The main file has moved by now, so one stuck companion does not stop the others. The result
    // is then false although *movedTo is set.
    std::string failures;
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        if (int companionRc = RenameNoReplace(from, target + suffix); companionRc != 0) {
            failures += (failures.empty() ? "" : ", ") + from + " (" + std::strerror(companionRc) + ")";
        }
    }
    if (!failures.empty()) {
        if (error) *error = "moved it to " + target + " but could not move " + failures;
        return false;
    }
    return true;
}

}  // namespace np
