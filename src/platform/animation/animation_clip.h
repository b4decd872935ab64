#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_curve.h"

namespace np {

class GameObject;
class Transform;

// What a curve of a clip drives on the object at its path.
//
// Transform channels are relative to the pose the object had when the animator bound it (its
// rest pose), so one clip fits bodies of different proportions and customers placed anywhere:
//   localPosition.*  offset added to the rest position (scaled by Animator::positionScale)
//   localEuler.*     degrees of a rotation applied after the rest rotation, in the object's own
//                    axes (z, then x, then y, as everywhere in the engine)
//   localScale.*     factor on the rest scale (1 = unchanged)
// Shape weights and the active flag are absolute:
//   blendShape.NAME  weight 0..100 of the named shape of the object's mesh
//   active           the object is active while the value is above 0.5
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    BlendShape,
    Active,
};

// The authored name of a property ("localEuler.x", "blendShape.Smile", "active").
std::string AnimatedPropertyName(AnimatedProperty property, std::string_view blendShape = {});
// Reads an authored name; the shape name of "blendShape.NAME" goes to `blendShape`.
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view text, std::string* blendShape);

// The value a channel has when no clip of the playing state drives it: the rest pose.
float RestValueOf(AnimatedProperty property);

// One animated channel of a clip.
struct ClipCurve {
    std::string path;  // "" = the animated object itself, "Body/Hips" = descendant by names
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::string blendShape;  // for AnimatedProperty::BlendShape
    AnimationCurve curve;
};

// A frame event: when playback passes `time`, the named operation is called on every component
// of the animated object that offers it (Component::CallOperation).
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
};

// Keyframed motion of a small hierarchy. Clips are built once (in code or by the animation
// loader) and shared read-only by every animator that plays them.
class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = "Clip", float lengthSeconds = 1.0f, bool loop = false)
        : name(std::move(clipName)), length(lengthSeconds), looping(loop) {}

    std::string name;
    float length = 1.0f;  // seconds
    bool looping = false;

    void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void AddBlendShapeCurve(std::string path, std::string shapeName, AnimationCurve curve);
    // Events are kept sorted by time.
    void AddEvent(float time, std::string operation);

    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Clip-local time of a playback time: wrapped for a looping clip, held at the end otherwise.
    float LocalTime(double playbackTime) const;

    // Poses the hierarchy under `root` directly at `time`, writing each curve's value as the
    // absolute local value of its channel (no rest pose, no blending); channels the clip does not
    // drive are left alone. For previews and tools; animators bind and blend instead.
    void SampleOnto(GameObject& root, float time) const;

private:
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

// Finds the object at a clip path below `root` ("" is `root` itself); null when a name on the
// way is missing.
Transform* FindByPath(Transform& root, std::string_view path);

}  // namespace np
