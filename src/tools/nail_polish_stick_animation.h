#pragma once

#include <memory>

#include "platform/animation/animator_controller.h"

// The polish brush's up/down motion, driven by the bool "PaintingState": the brush dips onto
// the nail when painting starts and lifts when it stops. The states' frame events play the
// down/up sounds, run the drag loop while down and shed a droplet when the brush lifts.
// Animates the child "Brush" of the tool. Built once and shared by every polish brush.
std::shared_ptr<const np::AnimatorController> NailPolishStickController();
