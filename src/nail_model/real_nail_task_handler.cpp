/*
 * Binds two operation names to methods that switch the parts' active flags. A reference that
 * yields null is skipped, and polishing hides the remover part whether or not the polish part is
 * there.
 */
#include "nail_model/real_nail_task_handler.h"

namespace Prefabs::NailSet {

RealNailTaskHandler::RealNailTaskHandler() {
    RegisterOperation("NailRemoveStarted", [this] { NailRemoveStarted(); });
    RegisterOperation("NailPolishStarted", [this] { NailPolishStarted(); });
}

void RealNailTaskHandler::NailRemoveStarted() {
    if (np::GameObject* part = nailRemoverPart.get()) part->SetActive(true);
}

void RealNailTaskHandler::NailPolishStarted() {
    if (np::GameObject* part = nailPolishPart.get()) part->SetActive(true);
    if (np::GameObject* part = nailRemoverPart.get()) part->SetActive(false);
}

}  // namespace Prefabs::NailSet
