#include "nail_model/slicing/cap_triangulator.h"

#include <algorithm>
#include <cmath>

namespace MeshCutting {

namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Whether the open segments ab and cd cross (touching at an end does not count).
bool SegmentsCross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

}  // namespace

void CapTriangulator::Triangulate(const std::vector<glm::vec3>& pairs, const glm::vec3& outward, float tolerance) {
    triangles_.clear();
    const glm::vec3 normal = glm::normalize(outward);
    const glm::vec3 helper = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // A flat frame in the cut plane, turned so that counter-clockwise seen from `outward` stays
    // counter-clockwise in the plane's own coordinates.
    axisU_ = glm::normalize(glm::cross(helper, normal));
    axisW_ = glm::cross(normal, axisU_);

    JoinLoops(pairs, tolerance);
    const int loops = loopCount();
    loopArea_.clear();
    outerOf_.clear();
    for (int loop = 0; loop < loops; ++loop) {
        loopArea_.push_back(SignedArea(loop));
        outerOf_.push_back(-1);
    }
    // A loop turning clockwise is a hole of the smallest outer loop round it; one that no outer
    // loop holds was wound the wrong way by its mesh and is turned round to be an outer loop.
    for (int loop = 0; loop < loops; ++loop) {
        if (loopArea_[static_cast<std::size_t>(loop)] >= 0.0f) continue;
        int holder = -1;
        for (int outer = 0; outer < loops; ++outer) {
            const float area = loopArea_[static_cast<std::size_t>(outer)];
            if (area <= 0.0f || !LoopContains(outer, Probe(loop, outer, tolerance))) continue;
            if (holder < 0 || area < loopArea_[static_cast<std::size_t>(holder)]) holder = outer;
        }
        if (holder >= 0) {
            outerOf_[static_cast<std::size_t>(loop)] = holder;
        } else {
            const auto first = points_.begin() + loopStart_[static_cast<std::size_t>(loop)];
            const auto last = points_.begin() + loopStart_[static_cast<std::size_t>(loop + 1)];
            std::reverse(first, last);
            std::reverse(flat_.begin() + loopStart_[static_cast<std::size_t>(loop)],
                         flat_.begin() + loopStart_[static_cast<std::size_t>(loop + 1)]);
            loopArea_[static_cast<std::size_t>(loop)] = -loopArea_[static_cast<std::size_t>(loop)];
        }
    }

    for (int outer = 0; outer < loops; ++outer) {
        if (outerOf_[static_cast<std::size_t>(outer)] != -1) continue;
        if (loopArea_[static_cast<std::size_t>(outer)] < 0.0f) continue;
        outline_.clear();
        for (int k = loopStart_[static_cast<std::size_t>(outer)]; k < loopStart_[static_cast<std::size_t>(outer + 1)]; ++k) {
            outline_.push_back(k);
        }
        holeOrder_.clear();
        for (int hole = 0; hole < loops; ++hole) {
            if (outerOf_[static_cast<std::size_t>(hole)] == outer) holeOrder_.push_back(hole);
        }
        // Rightmost holes first, so each bridge is drawn before the holes to its left are in
        // the way.
        std::sort(holeOrder_.begin(), holeOrder_.end(), [this](int a, int b) { return MaxX(a) > MaxX(b); });
        for (const int hole : holeOrder_) {
            BridgeHole(hole);
            outerOf_[static_cast<std::size_t>(hole)] = kBridged;
        }
        ClipEars();
    }
}

void CapTriangulator::JoinLoops(const std::vector<glm::vec3>& pairs, float tolerance) {
    points_.clear();
    flat_.clear();
    loopStart_.clear();
    loopStart_.push_back(0);
    const int segments = static_cast<int>(pairs.size()) / 2;
    used_.assign(static_cast<std::size_t>(segments), 0);
    const float near = tolerance * tolerance;
    auto start = [&](int segment) -> const glm::vec3& { return pairs[static_cast<std::size_t>(2 * segment)]; };
    auto end = [&](int segment) -> const glm::vec3& { return pairs[static_cast<std::size_t>(2 * segment + 1)]; };
    auto distance2 = [](const glm::vec3& a, const glm::vec3& b) { return glm::dot(a - b, a - b); };

    for (int first = 0; first < segments; ++first) {
        if (used_[static_cast<std::size_t>(first)]) continue;
        tidy_.clear();
        int current = first;
        used_[static_cast<std::size_t>(current)] = 1;
        tidy_.push_back(start(current));
        while (distance2(end(current), start(first)) > near || tidy_.size() < 2) {
            // The chained order usually has the follower right after; otherwise the nearest
            // unused start, so that cut points rounded apart still join.
            int next = -1;
            const int after = current + 1;
            if (after < segments && !used_[static_cast<std::size_t>(after)] &&
                distance2(start(after), end(current)) <= near) {
                next = after;
            } else {
                float best = near;
                for (int s = 0; s < segments; ++s) {
                    if (used_[static_cast<std::size_t>(s)]) continue;
                    const float d = distance2(start(s), end(current));
                    if (d <= best) {
                        best = d;
                        next = s;
                    }
                }
            }
            if (next < 0) {
                // An open chain (a mesh with a hole in it): closed straight across.
                tidy_.push_back(end(current));
                break;
            }
            used_[static_cast<std::size_t>(next)] = 1;
            tidy_.push_back(start(next));
            current = next;
        }
        TidyLoop(tolerance);
    }
}

void CapTriangulator::TidyLoop(float tolerance) {
    // An outline that comes back through one of its own points (a plane through a vertex
    // where two parts of the face meet) is split there into loops of their own: clipping ears
    // across such a pinch would lay a triangle over the gap between the two parts.
    raw_.swap(tidy_);
    work_.clear();
    for (const glm::vec3& p : raw_) {
        std::size_t again = work_.size();
        for (std::size_t j = 0; j < work_.size(); ++j) {
            if (glm::length(work_[j] - p) <= tolerance) {
                again = j;
                break;
            }
        }
        if (again == work_.size()) {
            work_.push_back(p);
            continue;
        }
        piece_.assign(work_.begin() + static_cast<std::ptrdiff_t>(again), work_.end());
        work_.resize(again + 1);
        AppendLoop(piece_, tolerance);
    }
    AppendLoop(work_, tolerance);
}

void CapTriangulator::AppendLoop(const std::vector<glm::vec3>& loop, float tolerance) {
    tidy_.assign(loop.begin(), loop.end());
    AppendTidied(tolerance);
}

void CapTriangulator::AppendTidied(float tolerance) {
    tidyFlat_.clear();
    for (const glm::vec3& p : tidy_) tidyFlat_.emplace_back(glm::dot(p, axisU_), glm::dot(p, axisW_));
    // Points that repeat their neighbour, or lie on the line between their neighbours, add no
    // corner to the outline and only make slivers.
    bool changed = true;
    while (changed && tidy_.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < tidy_.size() && tidy_.size() >= 3;) {
            const std::size_t m = tidy_.size();
            const glm::vec2& prev = tidyFlat_[(i + m - 1) % m];
            const glm::vec2& here = tidyFlat_[i];
            const glm::vec2& next = tidyFlat_[(i + 1) % m];
            const float span = glm::length(next - prev);
            const bool repeated = glm::length(here - prev) <= tolerance;
            const bool straight = span <= tolerance || std::abs(Cross(here - prev, next - prev)) <= tolerance * span;
            if (repeated || straight) {
                tidy_.erase(tidy_.begin() + static_cast<std::ptrdiff_t>(i));
                tidyFlat_.erase(tidyFlat_.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (tidy_.size() < 3) return;
    points_.insert(points_.end(), tidy_.begin(), tidy_.end());
    flat_.insert(flat_.end(), tidyFlat_.begin(), tidyFlat_.end());
    loopStart_.push_back(static_cast<int>(points_.size()));
}

float CapTriangulator::SignedArea(int loop) const {
    const int begin = loopStart_[static_cast<std::size_t>(loop)];
    const int end = loopStart_[static_cast<std::size_t>(loop + 1)];
    float twice = 0.0f;
    for (int k = begin; k < end; ++k) {
        const int next = k + 1 < end ? k + 1 : begin;
        twice += Cross(flat_[static_cast<std::size_t>(k)], flat_[static_cast<std::size_t>(next)]);
    }
    return 0.5f * twice;
}

float CapTriangulator::MaxX(int loop) const {
    float most = -INFINITY;
    for (int k = loopStart_[static_cast<std::size_t>(loop)]; k < loopStart_[static_cast<std::size_t>(loop + 1)]; ++k) {
        most = std::max(most, flat_[static_cast<std::size_t>(k)].x);
    }
    return most;
}

glm::vec2 CapTriangulator::Probe(int hole, int outer, float tolerance) const {
    // A hole may touch its outer loop at a corner (a plane through a vertex of a ring): a
    // corner on the outline says nothing about inside or out, so the first corner clear of it
    // is asked, or the hole's middle when every corner touches.
    const int begin = loopStart_[static_cast<std::size_t>(hole)];
    const int end = loopStart_[static_cast<std::size_t>(hole + 1)];
    const int outerBegin = loopStart_[static_cast<std::size_t>(outer)];
    const int outerEnd = loopStart_[static_cast<std::size_t>(outer + 1)];
    glm::vec2 middle(0.0f);
    for (int k = begin; k < end; ++k) {
        const glm::vec2& p = flat_[static_cast<std::size_t>(k)];
        middle += p;
        bool clear = true;
        for (int e = outerBegin; e < outerEnd && clear; ++e) {
            const glm::vec2& a = flat_[static_cast<std::size_t>(e)];
            const glm::vec2& b = flat_[static_cast<std::size_t>(e + 1 < outerEnd ? e + 1 : outerBegin)];
            const glm::vec2 ab = b - a;
            const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-30f), 0.0f, 1.0f);
            clear = glm::length(p - (a + t * ab)) > tolerance;
        }
        if (clear) return p;
    }
    return middle / static_cast<float>(std::max(end - begin, 1));
}

bool CapTriangulator::LoopContains(int loop, const glm::vec2& point) const {
    const int begin = loopStart_[static_cast<std::size_t>(loop)];
    const int end = loopStart_[static_cast<std::size_t>(loop + 1)];
    bool inside = false;
    for (int k = begin; k < end; ++k) {
        const glm::vec2& a = flat_[static_cast<std::size_t>(k)];
        const glm::vec2& b = flat_[static_cast<std::size_t>(k + 1 < end ? k + 1 : begin)];
        if ((a.y > point.y) != (b.y > point.y)) {
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

bool CapTriangulator::SegmentIsClear(const glm::vec2& a, const glm::vec2& b) const {
    auto crosses = [&](int p, int q) {
        const glm::vec2& c = flat_[static_cast<std::size_t>(p)];
        const glm::vec2& d = flat_[static_cast<std::size_t>(q)];
        return SegmentsCross(a, b, c, d);
    };
    const std::size_t m = outline_.size();
    for (std::size_t k = 0; k < m; ++k) {
        if (crosses(outline_[k], outline_[(k + 1) % m])) return false;
    }
    for (int hole = 0; hole < loopCount(); ++hole) {
        if (outerOf_[static_cast<std::size_t>(hole)] < 0) continue;  // outer loops and bridged holes
        const int begin = loopStart_[static_cast<std::size_t>(hole)];
        const int end = loopStart_[static_cast<std::size_t>(hole + 1)];
        for (int k = begin; k < end; ++k) {
            if (crosses(k, k + 1 < end ? k + 1 : begin)) return false;
        }
    }
    return true;
}

void CapTriangulator::BridgeHole(int hole) {
    const int begin = loopStart_[static_cast<std::size_t>(hole)];
    const int end = loopStart_[static_cast<std::size_t>(hole + 1)];
    int rightmost = begin;
    for (int k = begin; k < end; ++k) {
        if (flat_[static_cast<std::size_t>(k)].x > flat_[static_cast<std::size_t>(rightmost)].x) rightmost = k;
    }
    const glm::vec2& from = flat_[static_cast<std::size_t>(rightmost)];
    // The nearest corner of the outline that the hole's rightmost corner sees unobstructed.
    std::size_t best = 0;
    float bestDistance = INFINITY;
    std::size_t nearest = 0;
    float nearestDistance = INFINITY;
    for (std::size_t k = 0; k < outline_.size(); ++k) {
        const glm::vec2& to = flat_[static_cast<std::size_t>(outline_[k])];
        const float d = glm::dot(to - from, to - from);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = k;
        }
        if (d < bestDistance && SegmentIsClear(from, to)) {
            bestDistance = d;
            best = k;
        }
    }
    if (!std::isfinite(bestDistance)) best = nearest;

    spliced_.clear();
    spliced_.insert(spliced_.end(), outline_.begin(), outline_.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    const int size = end - begin;
    for (int k = 0; k <= size; ++k) spliced_.push_back(begin + (rightmost - begin + k) % size);
    spliced_.push_back(outline_[best]);
    spliced_.insert(spliced_.end(), outline_.begin() + static_cast<std::ptrdiff_t>(best) + 1, outline_.end());
    outline_.swap(spliced_);
}

void CapTriangulator::ClipEars() {
    auto at = [this](int index) -> const glm::vec2& { return flat_[static_cast<std::size_t>(index)]; };
    auto emit = [this](int a, int b, int c) {
        triangles_.push_back(points_[static_cast<std::size_t>(a)]);
        triangles_.push_back(points_[static_cast<std::size_t>(b)]);
        triangles_.push_back(points_[static_cast<std::size_t>(c)]);
    };
    std::size_t from = 0;
    while (outline_.size() > 3) {
        const std::size_t m = outline_.size();
        std::size_t chosen = m;
        bool chosenIsEar = false;
        std::size_t fallback = m;
        float fallbackTurn = 0.0f;
        std::size_t weak = m;
        for (std::size_t step = 0; step < m; ++step) {
            const std::size_t pos = (from + step) % m;
            const int a = outline_[(pos + m - 1) % m];
            const int b = outline_[pos];
            const int c = outline_[(pos + 1) % m];
            const glm::vec2 &pa = at(a), &pb = at(b), &pc = at(c);
            const float turn = Cross(pb - pa, pc - pb);
            const float scale = glm::length(pb - pa) * glm::length(pc - pb);
            if (std::abs(turn) <= 1e-6f * scale) {
                // No area: the corner goes without a triangle.
                chosen = pos;
                break;
            }
            if (turn <= 0.0f) continue;
            if (turn > fallbackTurn) {
                fallbackTurn = turn;
                fallback = pos;
            }
            bool empty = true;
            bool touches = false;
            for (std::size_t k = 0; k < m && empty; ++k) {
                const int q = outline_[k];
                if (q == a || q == b || q == c) continue;
                const glm::vec2& p = at(q);
                if (p == pa || p == pb || p == pc) {
                    touches = true;
                    continue;
                }
                empty = !(Cross(pb - pa, p - pa) >= 0.0f && Cross(pc - pb, p - pb) >= 0.0f && Cross(pa - pc, p - pc) >= 0.0f);
            }
            // The new edge a-c must stay inside: no edge of the outline crosses it.
            for (std::size_t k = 0; k < m && empty; ++k) {
                const int q1 = outline_[k];
                const int q2 = outline_[(k + 1) % m];
                if (q1 == a || q1 == c || q2 == a || q2 == c) continue;
                empty = !SegmentsCross(pa, pc, at(q1), at(q2));
            }
            if (empty && !touches) {
                chosen = pos;
                chosenIsEar = true;
                break;
            }
            // A corner shared with another part of the outline (where a hole or a second loop
            // touches) can look like an ear from either side: taken only when nothing better is left.
            if (empty && weak == m) weak = pos;
        }
        if (chosen == m && weak != m) {
            chosen = weak;
            chosenIsEar = true;
        }
        if (chosen == m) {
            // Rounding left no clean ear: the sharpest convex corner goes, so the clipping ends.
            chosen = fallback == m ? 0 : fallback;
            chosenIsEar = fallback != m;
        }
        if (chosenIsEar) emit(outline_[(chosen + m - 1) % m], outline_[chosen], outline_[(chosen + 1) % m]);
        outline_.erase(outline_.begin() + static_cast<std::ptrdiff_t>(chosen));
        from = chosen == 0 ? 0 : chosen - 1;
    }
    if (outline_.size() == 3) {
        const glm::vec2 &pa = at(outline_[0]), &pb = at(outline_[1]), &pc = at(outline_[2]);
        if (Cross(pb - pa, pc - pb) > 0.0f) emit(outline_[0], outline_[1], outline_[2]);
    }
}

}  // namespace MeshCutting
