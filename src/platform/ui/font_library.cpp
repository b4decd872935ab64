#include "platform/ui/font_library.h"

#include <map>

#include "platform/log/log.h"
#include "platform/ui/font.h"

namespace np::Fonts {

namespace {
// Failed loads are remembered too, so that the error is reported once.
std::map<std::string, std::shared_ptr<Font>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    return loaded;
}
}  // namespace

std::string PathOf(const std::string& name) { return std::string(kFolder) + "/" + name + ".ttf"; }

std::shared_ptr<Font> Get(const std::string& name) {
    auto& loaded = Loaded();
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second;
    std::string error;
    std::shared_ptr<Font> font = Font::Load(PathOf(name), &error);
    if (!font) Log::Error(error + " (texts in this font are not drawn; the font comes with the package fonts-quicksand)");
    loaded[name] = font;
    return font;
}

// Asked for by every text every frame: looked up once.
std::shared_ptr<Font> Regular() {
    static const std::shared_ptr<Font> font = Get(kRegular);
    return font;
}

std::shared_ptr<Font> Bold() {
    static const std::shared_ptr<Font> font = Get(kBold);
    return font;
}

}  // namespace np::Fonts
