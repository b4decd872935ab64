#pragma once

#include <string>

namespace np {

// Renames a damaged data file, with its SQLite companions (-wal, -shm, -journal), to
// `<path>.damaged-<YYYYmmdd-HHMMSS>` in local time, adding "-2", "-3"... when that name is
// taken. Nothing is ever overwritten or deleted. On success returns true and the new name of
// the main file in *movedTo; on failure false with the OS reason in *error (companions that
// could not be moved are named there too).
bool MoveDamagedFileAside(const std::string& path, std::string* movedTo, std::string* error);

}  // namespace np
