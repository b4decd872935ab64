#pragma once

#include "platform/scene/component.h"

// Marks a tool that is meant to turn towards the nail it works on. It carries no behaviour of
// its own; it only tells readers of the template what kind of tool this is.
class ToolRotateTowardsNail : public np::Component {};
