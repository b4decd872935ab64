/*
 * Translates animated properties to authored names and back, collects a clip's curves and events,
 * and poses a hierarchy from them. SampleOnto folds the time into the clip, finds the object of
 * each curve by path and writes the evaluated value to one channel. Curves are applied in the
 * order they were added, so of two curves on the same channel the later one wins.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/animation/blend_shape_lookup.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace np {

namespace {

struct PropertyName {
    AnimatedProperty property;
    std::string_view name;
};

// Both name conversions scan this table. A transform property added to the enum needs a row here,
// or AnimatedPropertyName falls through and writes it as "active".
constexpr std::array<PropertyName, 9> kTransformProperties{{
    {AnimatedProperty::LocalPositionX, "localPosition.x"},
    {AnimatedProperty::LocalPositionY, "localPosition.y"},
    {AnimatedProperty::LocalPositionZ, "localPosition.z"},
    {AnimatedProperty::LocalEulerX, "localEuler.x"},
    {AnimatedProperty::LocalEulerY, "localEuler.y"},
    {AnimatedProperty::LocalEulerZ, "localEuler.z"},
    {AnimatedProperty::LocalScaleX, "localScale.x"},
    {AnimatedProperty::LocalScaleY, "localScale.y"},
    {AnimatedProperty::LocalScaleZ, "localScale.z"},
}};

constexpr std::string_view kBlendShapePrefix = "blendShape.";
constexpr std::string_view kActiveName = "active";

}  // namespace

std::string AnimatedPropertyName(AnimatedProperty property, std::string_view blendShape) {
    for (const PropertyName& p : kTransformProperties) {
        if (p.property == property) return std::string(p.name);
    }
    if (property == AnimatedProperty::BlendShape) return std::string(kBlendShapePrefix) + std::string(blendShape);
    return std::string(kActiveName);
}

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view text, std::string* blendShape) {
    for (const PropertyName& p : kTransformProperties) {
        if (p.name == text) return p.property;
    }
    if (text == kActiveName) return AnimatedProperty::Active;
    // The size test is strict, so a bare "blendShape." without a shape name is refused. For other
    // properties `blendShape` is left untouched, and it may be null.
    if (text.size() > kBlendShapePrefix.size() && text.substr(0, kBlendShapePrefix.size()) == kBlendShapePrefix) {
        if (blendShape) *blendShape = std::string(text.substr(kBlendShapePrefix.size()));
        return AnimatedProperty::BlendShape;
    }
    return std::nullopt;
}

// Scale channels are factors and so rest at 1. The rest, including shape weights and the active
// flag, give 0.
float RestValueOf(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
            return 1.0f;
        default:
            return 0.0f;
    }
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    curves_.push_back(ClipCurve{std::move(path), property, {}, std::move(curve)});
}

void AnimationClip::AddBlendShapeCurve(std::string path, std::string shapeName, AnimationCurve curve) {
    curves_.push_back(ClipCurve{std::move(path), AnimatedProperty::BlendShape, std::move(shapeName), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string operation) {
    AnimationEvent event{time, std::move(operation)};
    // upper_bound lands after events of equal time, so events sharing a time keep the order in
    // which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::LocalTime(double playbackTime) const {
    // Covers times before the start, and also keeps a zero length away from fmod below, which
    // would return NaN for it.
    if (length <= 0.0f || playbackTime <= 0.0) return 0.0f;
    if (!looping) return static_cast<float>(std::min<double>(playbackTime, length));
    // With length 2, playback time 5 gives 1. At exactly 2 a looping clip is back at 0, while a
    // clip that does not loop holds 2.
    return static_cast<float>(std::fmod(playbackTime, static_cast<double>(length)));
}

Transform* FindByPath(Transform& root, std::string_view path) {
    Transform* at = &root;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        // Without a slash the count is npos and the name is the whole remainder. "Body/Hips" looks
        // up "Body" first, then "Hips" below it.
        const std::string_view name = path.substr(0, slash);
        at = at->Find(std::string(name));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

void AnimationClip::SampleOnto(GameObject& root, float time) const {
    const float t = LocalTime(time);
    for (const ClipCurve& c : curves_) {
        Transform* target = FindByPath(root.transform(), c.path);
        // An object missing from this hierarchy costs only its own curve; the others are still
        // applied.
        if (!target) continue;
        const float v = c.curve.Evaluate(t);
        // Relies on the enum starting with X, Y, Z triples: LocalEulerY is 4, and 4 % 3 = 1 is the
        // y component. Reordering the enum breaks this. The value has no meaning for BlendShape
        // and Active, which do not use it.
        const int axis = static_cast<int>(c.property) % 3;
        switch (c.property) {
            case AnimatedProperty::LocalPositionX:
            case AnimatedProperty::LocalPositionY:
            case AnimatedProperty::LocalPositionZ: {
                // The vector is read, changed and written back so that the two axes this curve
                // does not drive keep their values.
                glm::vec3 p = target->localPosition();
                p[axis] = v;
                target->SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::LocalEulerX:
            case AnimatedProperty::LocalEulerY:
            case AnimatedProperty::LocalEulerZ: {
                glm::vec3 e = target->localEulerAngles();
                e[axis] = v;
                target->SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::LocalScaleX:
            case AnimatedProperty::LocalScaleY:
            case AnimatedProperty::LocalScaleZ: {
                glm::vec3 s = target->localScale();
                s[axis] = v;
                target->SetLocalScale(s);
                break;
            }
            case AnimatedProperty::BlendShape: {
                GameObject& object = target->gameObject();
                const int index = BlendShapeIndex(object, c.blendShape);
                if (auto* renderer = object.GetComponent<MeshRenderer>(); renderer && index >= 0) {
                    renderer->SetBlendShapeWeight(index, v);
                }
                break;
            }
            case AnimatedProperty::Active:
                // SetActive is called only when the flag changes, so repeated sampling does not
                // set the same state again.
                if (target->gameObject().activeSelf() != (v > 0.5f)) target->gameObject().SetActive(v > 0.5f);
                break;
        }
    }
}

}  // namespace np
