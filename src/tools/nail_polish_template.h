#pragma once

namespace np {
class GameObject;
}
class NailPolish;

namespace GameLoop {
// Equips a built "Tool.NailPolish" (its model, draggable entity and offset in place): the brush
// component with its paint on the tip, the two ways it is held, its dip animation, its rubbing
// particles and the rectangle it is kept in.
void EquipNailPolish(np::GameObject& root);

// Equips a built "Tool.NailArtBrush" the same way with a NailArtBrush, whose paint lands where
// its tip touches the nails or the stencil on them.
void EquipNailArtBrush(np::GameObject& root);
}  // namespace GameLoop
