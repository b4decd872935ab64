#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Prefabs::UpgradeSystem {

// The parlour upgrade mode, in its two variants (three offered items, or all items). The
// level controller opens it when a sales day ends.
class UpgradeModeHandler : public np::Component {
public:
    virtual bool isThreeButtonVariant() const = 0;
    virtual void ActivateUpgradeMode(bool activate, const std::string& source) = 0;
};

}  // namespace Prefabs::UpgradeSystem
