#pragma once

#include <memory>
#include <string>

namespace np {
struct Sprite;
}

// Pictures of the reward screens, painted once on first use and shared: the sponsored break's
// artwork and the decorations' previews on the decoration offer.
namespace UI::RewardPictures {

// A sunburst of blush and cream rays (square, for a slowly turning backdrop).
std::shared_ptr<const np::Sprite> Sunburst();
// A four-pointed gold twinkle.
std::shared_ptr<const np::Sprite> Sparkle();
// A gift ribbon badge: the "reward" mark beside the countdown.
std::shared_ptr<const np::Sprite> GiftBadge();
// The white cross of a close button.
std::shared_ptr<const np::Sprite> Cross();
// The picture of a decoration by its authored preview name ("Decoration.Bow.Preview"); a gold
// charm for a name it does not know.
std::shared_ptr<const np::Sprite> DecorationPreview(const std::string& previewName);

}  // namespace UI::RewardPictures
