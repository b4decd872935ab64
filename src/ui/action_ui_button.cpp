#include "ui/action_ui_button.h"

namespace UI {

void ActionUiButton::OnPointerClick(const np::PointerEventData&) {
    if (_actionUiButton) {
        auto action = _actionUiButton;  // the action may bind another one
        action();
    }
}

}  // namespace UI
