/*
 * Holds one process-wide table of layer names and turns names into layer numbers and masks. The
 * public functions reach it through Table() and hold its mutex while they read or write, and names
 * are found by a linear search over the layers. An empty string stands for a layer without a name,
 * so it gets special treatment in both SetName and Find.
 */
#include "platform/physics/physics_layers.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace np {

namespace {

struct LayerNames {
    std::mutex mutex;
    std::array<std::string, PhysicsLayers::kCount> names;

    LayerNames() { SetDefaults(); }
    // Takes no lock itself: Reset already holds the mutex, and the constructor runs before the
    // table can be shared.
    void SetDefaults() {
        for (auto& n : names) n.clear();
        names[PhysicsLayers::kDefault] = "Default";
        names[PhysicsLayers::kIgnoreRaycast] = "IgnoreRaycast";
    }
};

// Built on first use, so it is ready even for a call made during static initialisation elsewhere.
LayerNames& Table() {
    static LayerNames table;
    return table;
}

// Name returns a reference, so the out-of-range case needs a string that outlives the call.
const std::string kNoName;

}  // namespace

void PhysicsLayers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) {
        throw std::out_of_range("PhysicsLayers::SetName: layer " + std::to_string(layer) + " is outside 0.." +
                                std::to_string(kCount - 1) + " (name \"" + name + "\")");
    }
    LayerNames& t = Table();
    std::lock_guard lock(t.mutex);
    if (!name.empty()) {
        for (int i = 0; i < kCount; ++i) {
            if (i != layer && t.names[static_cast<size_t>(i)] == name) {
                throw std::invalid_argument("PhysicsLayers::SetName: \"" + name + "\" already names layer " +
                                            std::to_string(i) + ", cannot give it to layer " + std::to_string(layer));
            }
        }
    }
    t.names[static_cast<size_t>(layer)] = name;
}

const std::string& PhysicsLayers::Name(int layer) {
    if (layer < 0 || layer >= kCount) return kNoName;
    LayerNames& t = Table();
    std::lock_guard lock(t.mutex);
    return t.names[static_cast<size_t>(layer)];
}

int PhysicsLayers::Find(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    LayerNames& t = Table();
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < kCount; ++i) {
        if (t.names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

void PhysicsLayers::Reset() {
    LayerNames& t = Table();
    std::lock_guard lock(t.mutex);
    t.SetDefaults();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name becomes -1, for which Of gives an empty mask. With the default names,
    // "Default" and "IgnoreRaycast" give 1 | 4 = 5.
    for (std::string_view n : names) mask = mask | Of(PhysicsLayers::Find(n));
    return mask;
}

}  // namespace np
