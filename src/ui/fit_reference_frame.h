#pragma once

#include "platform/scene/component.h"

namespace UI {

// Keeps a whole portrait layout on the screen, whatever the screen's shape: the canvas on
// the same object scales by the width on screens narrower than the layout (tall phones, which
// then gain room in the middle) and by the height on wider ones. Layouts anchored to the
// screen's edges stay at those edges either way.
class FitReferenceFrame : public np::Component {
protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace UI
