#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace MeshCutting {

// Closes a cut face of any outline: the cut segments are joined into loops, the loops are
// laid flat in the cut plane, the loops inside others become holes bridged into their outer
// loop, and every outline is cut into triangles by clipping ears. This serves the cuts a
// zigzag fan cannot close: an outline that is not convex (the arch of a nail seen end on, an L
// or a star), several separate loops in one cut, or a ring.
//
// The storage lives as long as the triangulator and is only cleared between cuts.
class CapTriangulator {
public:
    // `pairs` holds the cut segments (points 2k, 2k + 1), each running the way the outline
    // turns counter-clockwise seen from `outward` (the side the cap of the first part faces).
    // `tolerance` is the distance under which two cut points are taken as one.
    // Afterwards triangles() holds three points per triangle, counter-clockwise seen from
    // `outward`.
    void Triangulate(const std::vector<glm::vec3>& pairs, const glm::vec3& outward, float tolerance);

    const std::vector<glm::vec3>& triangles() const { return triangles_; }
    int loopCount() const { return static_cast<int>(loopStart_.size()) - 1; }

private:
    static constexpr int kBridged = -2;  // outerOf_ of a hole already spliced into its outline

    void JoinLoops(const std::vector<glm::vec3>& pairs, float tolerance);
    // Lays the loop gathered in tidy_ flat, drops its repeated and straight-line points and
    // keeps it when a face is left.
    void TidyLoop(float tolerance);
    void AppendLoop(const std::vector<glm::vec3>& loop, float tolerance);
    void AppendTidied(float tolerance);
    float SignedArea(int loop) const;
    float MaxX(int loop) const;
    bool LoopContains(int loop, const glm::vec2& point) const;
    // A point of the hole to test against the outer loop: one not on the outer loop's edges.
    glm::vec2 Probe(int hole, int outer, float tolerance) const;
    void BridgeHole(int hole);
    // Whether the segment ab crosses no edge of the outline or of a hole still to be bridged.
    bool SegmentIsClear(const glm::vec2& a, const glm::vec2& b) const;
    void ClipEars();

    glm::vec3 axisU_{1.0f, 0.0f, 0.0f};
    glm::vec3 axisW_{0.0f, 0.0f, 1.0f};

    // Loops: points (3D and flat) of loop k in [loopStart_[k], loopStart_[k + 1]).
    std::vector<glm::vec3> points_;
    std::vector<glm::vec2> flat_;
    std::vector<int> loopStart_;
    std::vector<float> loopArea_;
    std::vector<int> outerOf_;   // per loop: the outer loop it is a hole of, or -1 for an outer loop
    std::vector<char> used_;     // per segment: already joined into a loop
    std::vector<glm::vec3> tidy_;
    std::vector<glm::vec2> tidyFlat_;
    std::vector<glm::vec3> raw_;
    std::vector<glm::vec3> work_;
    std::vector<glm::vec3> piece_;
    // The outline being clipped: indices into points_, holes spliced in through bridges.
    std::vector<int> outline_;
    std::vector<int> spliced_;
    std::vector<int> holeOrder_;
    std::vector<glm::vec3> triangles_;
};

}  // namespace MeshCutting
