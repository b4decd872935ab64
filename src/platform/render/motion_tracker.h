#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/render_scene.h"

namespace np {

// Tells, per drawn object, for how many frames its appearance has held still: where it is,
// its mesh and shape weights, its materials and the pictures on them. Most of the parlour
// never moves; the renderer keeps what holds still (shadow casters, the room behind the
// customer) and redraws only what moves.
class MotionTracker {
public:
    // An object that has not changed since it first appeared (a scene just loaded, a fitting
    // put in place) is counted as this many frames stiller than it has been seen: a whole room
    // does not wait a third of a second, redrawn every frame, before it is kept.
    static constexpr int kNewcomerHeadStart = 18;

    // Fills `appearance`, `silhouette` and their still-frame counts of every object of the frame.
    void Update(RenderScene& scene);

    static std::uint64_t Appearance(const RenderObject& object);
    static std::uint64_t Silhouette(const RenderObject& object);

private:
    struct Entry {
        std::weak_ptr<const bool> token;
        std::uint64_t appearance = 0;
        int stillFrames = 0;
        std::uint64_t silhouette = 0;
        int silhouetteStillFrames = 0;
        std::uint64_t seenFrame = 0;
        bool changed = false;  // since it first appeared
    };
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

// FNV-1a over plain bytes: the renderer's fingerprints of what a frame depends on.
struct RenderHash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

}  // namespace np
