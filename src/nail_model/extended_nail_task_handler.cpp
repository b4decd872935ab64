/*
 * Deactivates the lengthened nail's graphics, called directly or by its registered operation name;
 * an unset reference is ignored.
 */
#include "nail_model/extended_nail_task_handler.h"

namespace Prefabs::NailSet {

ExtendedNailTaskHandler::ExtendedNailTaskHandler() {
    RegisterOperation("RemoveExtendedNail", [this] { RemoveExtendedNail(); });
}

void ExtendedNailTaskHandler::RemoveExtendedNail() {
    if (np::GameObject* graphics = extendedNailGraphics.get()) graphics->SetActive(false);
}

}  // namespace Prefabs::NailSet
