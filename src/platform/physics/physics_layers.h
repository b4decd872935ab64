#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace np {

// The 32 physics layers of the game and their names. An object's layer (GameObject::layer())
// decides which queries see it and which objects it collides with. Names are project-wide: the
// game registers the ones it looks up ("NailInteractablePart", "NailEdgeLayer") at start-up.
// Layer 0 is "Default" and layer 2 "IgnoreRaycast" from the start; the others have no name.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // Names a layer; an empty name clears it. Throws std::out_of_range for a layer outside
    // 0..31 and std::invalid_argument when another layer already has that name.
    static void SetName(int layer, const std::string& name);
    // The layer's name, "" when unnamed or out of range.
    static const std::string& Name(int layer);
    // The layer with that name, -1 when none has it.
    static int Find(std::string_view name);
    // Back to the two built-in names (tests use it).
    static void Reset();
};

// A set of layers, one bit per layer. Converts from the plain bit pattern so that masks can be
// written as `1 << layer`; -1 (all bits) is every layer.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return (layer >= 0 && layer < PhysicsLayers::kCount) ? LayerMask(1u << layer) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < PhysicsLayers::kCount && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

    // The layer with that name, -1 when none has it.
    static int NameToLayer(std::string_view name) { return PhysicsLayers::Find(name); }
    static const std::string& LayerToName(int layer) { return PhysicsLayers::Name(layer); }
    // The mask of the named layers; names that no layer has add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

// What queries use when no mask is given: every layer except IgnoreRaycast (2), where cut-off
// nail slivers go so that no ray ever finds them.
inline constexpr LayerMask kDefaultRaycastLayers = ~LayerMask::Of(PhysicsLayers::kIgnoreRaycast);
inline constexpr LayerMask kAllLayers = LayerMask::Everything();

}  // namespace np
