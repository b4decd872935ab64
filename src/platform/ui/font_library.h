#pragma once

#include <memory>
#include <string>

namespace np {

class Font;

// The game's fonts by name. Names are file names without ".ttf" in the font folder of the
// Debian package fonts-quicksand (the friendly rounded face of the interface); a font is
// loaded on first use and kept. A font that cannot be loaded is reported once in the error
// log, with its path, and texts asking for it draw nothing.
namespace Fonts {

inline constexpr const char* kFolder = "/usr/share/fonts/truetype/quicksand";
inline constexpr const char* kRegular = "Quicksand-Medium";
inline constexpr const char* kBold = "Quicksand-Bold";

// Null when the font cannot be loaded.
std::shared_ptr<Font> Get(const std::string& name);
std::shared_ptr<Font> Regular();
std::shared_ptr<Font> Bold();
// Where Get looks for a name.
std::string PathOf(const std::string& name);

}  // namespace Fonts

}  // namespace np
