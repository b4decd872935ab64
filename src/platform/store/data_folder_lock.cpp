#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace np {

namespace {
// The holder's process id as the lock file says it; empty when unreadable.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string pid(text, static_cast<size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}
}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* error) {
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC: a program the game starts must not inherit the lock and keep it after the game.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "data folder " + folder + ": cannot make the lock file " + kFileName + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        std::string holder = why == EWOULDBLOCK ? HolderOf(fd) : std::string();
        ::close(fd);
        *error = why == EWOULDBLOCK
                     ? "data folder " + folder + " is in use by another copy of the game" +
                           (holder.empty() ? std::string() : " (process " + holder + ")") +
                           "; quit that one or give this one another --data-dir"
                     : "data folder " + folder + ": cannot lock " + kFileName + ": " + std::strerror(why);
        return nullptr;
    }
    // Ours now: say who holds it. Only a courtesy for the message, so failures are ignored.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the flock
}

}  // namespace np
