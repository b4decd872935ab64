#pragma once

namespace np {
class GameObject;
}

namespace GameLoop {
// Equips a built "Tool.NailPolish" (its model, draggable entity and offset in place): the brush
// component with its paint on the tip, the two ways it is held, its dip animation, its rubbing
// particles and the rectangle it is kept in.
void EquipNailPolish(np::GameObject& root);
}  // namespace GameLoop
