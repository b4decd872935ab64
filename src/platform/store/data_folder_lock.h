#pragma once

#include <memory>
#include <string>

namespace np {

// Keeps one copy of the game per data folder. Two copies writing one store would each
// overwrite the other's progress (or, with the file locked, fail every write), so the second
// is refused at start instead.
//
// The lock is an flock on the file `nail-parlour.lock` in the folder, which also holds the
// owner's process id for the message. The kernel lets go of it when the process ends in any
// way, a crash or SIGKILL included, so a stale lock file never keeps the game out.
class DataFolderLock {
public:
    // Takes the lock on `folder` (which must exist). nullptr with one line in *error naming
    // the folder when another process holds it or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "nail-parlour.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace np
