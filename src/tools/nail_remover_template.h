#pragma once

namespace np {
class GameObject;
}

namespace GameLoop {
// Equips a built "Tool.NailPolishRemover" (its model, draggable entity and offset in place):
// the pad component, the eraser on the pad's tip and the rectangle it is kept in.
void EquipNailRemover(np::GameObject& root);
}  // namespace GameLoop
