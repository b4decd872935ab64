#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace np {
struct Sprite;
}

// The HUD's pictures, painted once on first use and shared. Authored content names pictures
// by text ("Icon.NailPolish.Grey", "Color.Gloss_Red.Preview"); the HUD draws the ones it
// knows by those names instead of loading image files, so the icons follow the content.
namespace UI::HudPictures {

// A tool's progress-bar icon named "Icon.<tool>.Colored" or "Icon.<tool>.Grey". Tools
// without a drawing of their own get a sparkle; names that are not icons give null.
std::shared_ptr<const np::Sprite> Icon(const std::string& name);

// Parts of the polish bottle on a palette button, all the same size (kBottleSize) so they
// stack in one rectangle: the body (white, tinted with the polish), the glass highlights,
// the cap seated, and the cap lifted with the brush showing (the chosen bottle).
inline constexpr glm::vec2 kBottleSize{52.0f, 80.0f};
std::shared_ptr<const np::Sprite> BottleBody();
std::shared_ptr<const np::Sprite> BottleGlass();
std::shared_ptr<const np::Sprite> BottleCapClosed();
std::shared_ptr<const np::Sprite> BottleCapOpen();

// Glyphs on 64-unit squares: white unless said otherwise.
std::shared_ptr<const np::Sprite> Check();     // white tick
std::shared_ptr<const np::Sprite> TickBadge();  // white tick on a mint disc
std::shared_ptr<const np::Sprite> Arrow();     // "next"
std::shared_ptr<const np::Sprite> Play();      // rounded play triangle
std::shared_ptr<const np::Sprite> Lock();      // gold padlock

}  // namespace UI::HudPictures
