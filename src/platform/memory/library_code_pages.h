#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace np {

// A library's machine code as the system maps it into the process.
struct CodeRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

// The ranges of `maps` (the text of /proc/self/smaps) that hold the code of a library whose
// file name contains `library`, read-only and executable, and of which no page has been
// written (no private copy): pages of such a range are the file's own bytes, so dropping them
// loses nothing; a later call into the library reads them back from the file (or the system's
// page cache). Writable mappings and the library's relocated data are never included.
std::vector<CodeRange> UnwrittenCodeOf(std::string_view maps, std::string_view library);

// Drops this process's resident pages of that library's code and returns how many bytes of
// code were resident before. The software rasteriser's compiler (LLVM, about 50 MB of code
// pages once it has compiled the game's shaders) is used only while shaders compile: once
// every shader is built, its code need not stay in the game's memory. 0 where the system
// does not say what it maps (then nothing is dropped).
std::int64_t ReleaseLibraryCode(std::string_view library);

// Bytes of that library's code resident in this process now (0 where the system does not say).
std::int64_t ResidentLibraryCode(std::string_view library);

// ReleaseLibraryCode now, and again from IdleReleaseOfLibraryCode whenever the code has come
// back: the rasteriser still compiles a little of its own (triangle set-up for a new
// combination of a picture's inputs) in the first frames of play.
void KeepReleasingLibraryCode(std::string_view library);
// Called now and then in idle time (PacedHeapRelease does): costs one read of the process's
// status unless file pages grew by a few megabytes since the last release. Returns the bytes
// of code dropped.
std::int64_t IdleReleaseOfLibraryCode();

}  // namespace np
