#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tweener.h"

namespace np {
class Image;
struct Sprite;
}  // namespace np
namespace GameLoop {
struct ToolData;
}

namespace UI {

// One icon of the HUD's progress bar: a requested activity, grey until it starts, coloured
// and highlighted while it runs, ticked once done.
class GameProgressBarActivity : public np::Component {
public:
    np::Ref<np::Image> activity;         // the tool's picture
    np::Ref<np::GameObject> baseBg;      // highlight behind the running icon
    np::Ref<np::Image> progress;         // ring fill around the icon
    np::Ref<np::GameObject> dot;         // connector to the next icon
    np::Ref<np::GameObject> tick;        // check mark once done
    std::shared_ptr<const np::Sprite> _coloredSprite;
    std::shared_ptr<const np::Sprite> _greyscaleSprite;

    // Ready for a new customer: the tool's pictures, grey, no highlight, no tick, no fill.
    void Setup(const GameLoop::ToolData& tool);
    // The activity starts: coloured, the highlight springs in.
    void StartActivity();
    // The activity is done: the tick springs in and the highlight goes.
    void CompleteActivity();
    void SetProgress(float fill);

    bool isColored() const;
    bool isTicked() const;

private:
    void ScaleOf(np::GameObject* object, float from, float to);
};

}  // namespace UI
