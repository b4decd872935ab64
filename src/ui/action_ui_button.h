#pragma once

#include <functional>

#include "ui/ui_button.h"

namespace UI {

// A UiButton that runs the action its panel binds to it when clicked.
class ActionUiButton : public UiButton {
public:
    // Replaces the bound action (an empty one unbinds it).
    void BindAction(std::function<void()> action) { _actionUiButton = std::move(action); }
    bool hasAction() const { return static_cast<bool>(_actionUiButton); }

    void OnPointerClick(const np::PointerEventData& event) override;

private:
    std::function<void()> _actionUiButton;
};

}  // namespace UI
