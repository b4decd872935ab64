#pragma once

namespace np {
class GameObject;
}

namespace GameLoop {

// Where a painting tool works: it arrives with its tip at `tipHeight` over the nails and is
// kept inside the rectangle over the hands while it is dragged.
void PlaceOverTheHands(np::GameObject& root, float tipHeight);

}  // namespace GameLoop
