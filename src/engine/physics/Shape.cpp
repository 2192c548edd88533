#include "engine/physics/Shape.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float SqDistPointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + t * ab);
    return glm::dot(d, d);
}

// Entry distance of a ray from outside the sphere.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Entry distance through the side of the finite cylinder around segment a-b; `axial` is the hit's
// projection on a-b scaled by |b - a|^2.
bool RayCylinder(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& o, const glm::vec3& d,
                 float& t, float& axial) {
    const glm::vec3 ab = b - a;
    const float dd = glm::dot(ab, ab);
    if (dd < 1e-12f) return false;
    const glm::vec3 m = o - a;
    const float md = glm::dot(m, ab);
    const float nd = glm::dot(d, ab);
    const float A = dd - nd * nd;
    // Along the axis the side is never entered; the end spheres take those rays.
    if (A < 1e-9f * dd) return false;
    const float B = dd * glm::dot(m, d) - nd * md;
    const float C = dd * (glm::dot(m, m) - r * r) - md * md;
    const float disc = B * B - A * C;
    if (disc < 0.0f) return false;
    t = (-B - std::sqrt(disc)) / A;
    // A negative entry means the origin is inside the infinite cylinder: only an end sphere can be met.
    if (t < 0.0f) return false;
    axial = md + t * nd;
    return axial >= 0.0f && axial <= dd;
}

bool RayBox(const Shape& box, const glm::vec3& o, const glm::vec3& d, float maxDistance, ShapeHit& hit) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 ol = toLocal * (o - box.center);
    const glm::vec3 dl = toLocal * d;
    const glm::vec3& h = box.halfExtents;
    if (std::abs(ol.x) < h.x && std::abs(ol.y) < h.y && std::abs(ol.z) < h.z) return false;
    float tmin = -kInf;
    float tmax = maxDistance;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dl[i]) < 1e-12f) {
            if (ol[i] < -h[i] || ol[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - ol[i]) / dl[i];
        float t2 = (h[i] - ol[i]) / dl[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = dl[i] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.0f) return false;
    hit.distance = tmin;
    hit.point = o + d * tmin;
    hit.normal = box.axes[axis] * sign;
    return true;
}

bool RayCapsule(const Shape& cap, const glm::vec3& o, const glm::vec3& d, float maxDistance, ShapeHit& hit) {
    const float r = cap.radius;
    if (SqDistPointSegment(o, cap.a, cap.b) < r * r) return false;
    // From outside, the first point of the union of both end spheres and the side is the nearest entry.
    float best = kInf;
    glm::vec3 normal(0.0f);
    float t = 0.0f;
    for (const glm::vec3* end : {&cap.a, &cap.b}) {
        if (RaySphere(*end, r, o, d, t) && t < best) {
            best = t;
            normal = o + d * t - *end;
        }
    }
    float axial = 0.0f;
    if (RayCylinder(cap.a, cap.b, r, o, d, t, axial) && t < best) {
        best = t;
        const glm::vec3 ab = cap.b - cap.a;
        normal = o + d * t - (cap.a + ab * (axial / glm::dot(ab, ab)));
    }
    if (best == kInf || best > maxDistance) return false;
    const float len = glm::length(normal);
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = len > 0.0f ? normal / len : -d;
    return true;
}

// Written so that a point gone to NaN is in no box.
bool InBox(const Shape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(glm::dot(d, box.axes[i])) <= box.halfExtents[i])) return false;
    return true;
}

bool BoxesOverlap(const Shape& A, const Shape& B) {
    const glm::vec3& a = A.halfExtents;
    const glm::vec3& b = B.halfExtents;
    float R[3][3];
    float AbsR[3][3];
    // The epsilon keeps cross axes of near-parallel edges from separating two touching boxes.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    }
    const glm::vec3 d = B.center - A.center;
    const float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            const float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

float ProjectedRadius(const Shape& box, const glm::vec3& n) {
    return box.halfExtents.x * std::abs(glm::dot(box.axes[0], n)) +
           box.halfExtents.y * std::abs(glm::dot(box.axes[1], n)) +
           box.halfExtents.z * std::abs(glm::dot(box.axes[2], n));
}

// Over the sweep the boxes overlap exactly when they overlap on all 15 axes; each axis allows one
// interval of distances, and the first contact is where all intervals begin to overlap.
bool SweepBoxBox(const Shape& box, const glm::vec3& dir, float maxDistance, const Shape& target,
                 ShapeHit& hit) {
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = box.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = target.axes[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(box.axes[i], target.axes[j]);
            // Parallel edges add no axis of their own: the face axes above cover them.
            const float len = glm::length(c);
            if (len > 1e-4f) axes[count++] = c / len;
        }
    }
    const glm::vec3 d = target.center - box.center;
    float enter = -kInf;
    float exit = kInf;
    glm::vec3 normal = -dir;
    for (int k = 0; k < count; ++k) {
        const glm::vec3& n = axes[k];
        const float r = ProjectedRadius(box, n) + ProjectedRadius(target, n);
        const float s = glm::dot(d, n);
        const float v = glm::dot(dir, n);
        if (std::abs(v) < 1e-7f) {
            if (std::abs(s) > r) return false;
            continue;
        }
        float t0 = (s - r) / v;
        float t1 = (s + r) / v;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            normal = v > 0.0f ? -n : n;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (exit < 0.0f || enter > maxDistance) return false;
    hit.distance = std::max(0.0f, enter);
    Shape moved = box;
    moved.center += dir * hit.distance;
    hit.point = ClosestPoint(target, moved.center);
    hit.normal = normal;
    return true;
}

// Gap between the capsule and the box moved by `offset`; convex in the offset's length along a line.
float CapsuleGap(const Shape& box, const glm::vec3& offset, const Shape& cap, float& s) {
    return std::sqrt(SqDistSegmentBox(cap.a - offset, cap.b - offset, box, s)) - cap.radius;
}

bool SweepBoxCapsule(const Shape& box, const glm::vec3& dir, float reach, const Shape& cap, ShapeHit& hit) {
    float s = 0.0f;
    const auto gap = [&](float t) { return CapsuleGap(box, dir * t, cap, s); };
    constexpr float kInvPhi = 0.618034f;
    constexpr float kStep = kSweepTolerance * 0.1f;
    // The smallest gap over the sweep (golden-section search of a convex function)...
    float lo = 0.0f;
    float hi = reach;
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = gap(x1);
    float f2 = gap(x2);
    for (int i = 0; i < 200 && hi - lo > kStep; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = gap(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = gap(x2);
        }
    }
    float closest = f1 <= f2 ? x1 : x2;
    if (gap(reach) <= std::min(f1, f2)) closest = reach;
    if (gap(closest) > 0.0f) return false;
    // ...then the first distance with no gap left (the set of touching distances is one interval).
    lo = 0.0f;
    hi = closest;
    for (int i = 0; i < 200 && hi - lo > kStep; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (gap(mid) <= 0.0f)
            hi = mid;
        else
            lo = mid;
    }
    gap(hi);
    const glm::vec3 c = cap.a + s * (cap.b - cap.a);
    Shape moved = box;
    moved.center += dir * hi;
    const glm::vec3 toBox = ClosestPoint(moved, c) - c;
    const float len = glm::length(toBox);
    hit.distance = hi;
    hit.normal = len > 1e-6f ? toBox / len : -dir;
    hit.point = c + hit.normal * cap.radius;
    return true;
}

} // namespace

Shape Shape::Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = axes;
    s.halfExtents = halfExtents;
    return s;
}

Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = 0.5f * (a + b);
    s.a = a;
    s.b = b;
    s.radius = radius;
    return s;
}

float Shape::BoundRadius() const {
    return kind == Kind::Box ? glm::length(halfExtents) : 0.5f * glm::length(b - a) + radius;
}

bool RaycastShape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  ShapeHit& hit) {
    return shape.kind == Shape::Kind::Box ? RayBox(shape, origin, direction, maxDistance, hit)
                                          : RayCapsule(shape, origin, direction, maxDistance, hit);
}

bool ShapesOverlap(const Shape& s, const Shape& t) {
    float u = 0.0f;
    float v = 0.0f;
    // A shape whose centre lies in a box overlaps it: the common case of parts of one vehicle and of
    // what stands inside an area, answered before the full tests.
    if (s.kind == Shape::Kind::Box && InBox(s, t.center)) return true;
    if (t.kind == Shape::Kind::Box && InBox(t, s.center)) return true;
    if (s.kind == Shape::Kind::Box && t.kind == Shape::Kind::Box) return BoxesOverlap(s, t);
    if (s.kind == Shape::Kind::Box) return SqDistSegmentBox(t.a, t.b, s, u) <= t.radius * t.radius;
    if (t.kind == Shape::Kind::Box) return SqDistSegmentBox(s.a, s.b, t, u) <= s.radius * s.radius;
    const float r = s.radius + t.radius;
    return SqDistSegmentSegment(s.a, s.b, t.a, t.b, u, v) <= r * r;
}

bool SweepBox(const Shape& box, const glm::vec3& direction, float maxDistance, const Shape& target,
              ShapeHit& hit) {
    // Rejects what lies behind, beyond reach or beside the swept volume before the exact tests.
    const glm::vec3 d = target.center - box.center;
    const float along = glm::dot(d, direction);
    const float reach = box.BoundRadius() + target.BoundRadius();
    if (along < -reach || maxDistance < 0.0f) return false;
    if (glm::length(d - along * direction) > reach) return false;
    if (target.kind == Shape::Kind::Box) return SweepBoxBox(box, direction, maxDistance, target, hit);
    return SweepBoxCapsule(box, direction, std::min(maxDistance, along + reach), target, hit);
}

glm::vec3 ClosestPoint(const Shape& shape, const glm::vec3& p) {
    if (shape.kind == Shape::Kind::Box) {
        const glm::vec3 local = glm::transpose(shape.axes) * (p - shape.center);
        return shape.center + shape.axes * glm::clamp(local, -shape.halfExtents, shape.halfExtents);
    }
    const glm::vec3 ab = shape.b - shape.a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - shape.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 c = shape.a + t * ab;
    const glm::vec3 out = p - c;
    const float dist = glm::length(out);
    return dist <= shape.radius ? p : c + out * (shape.radius / dist);
}

float SqDistSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                           float& s, float& t) {
    constexpr float kEps = 1e-12f;
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    if (a <= kEps && e <= kEps) {
        s = t = 0.0f;
    } else if (a <= kEps) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments: any s works as a start, t and then s are clamped below.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// The squared distance from a point moving along the segment to the box is a sum of per-axis terms,
// each zero inside the slab and quadratic outside it. Between the slab crossings the sum is one
// quadratic, so its exact minimum is the least of the pieces' minima.
float SqDistSegmentBox(const glm::vec3& p, const glm::vec3& q, const Shape& box, float& s) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 p0 = toLocal * (p - box.center);
    const glm::vec3 u = toLocal * (q - p);
    const glm::vec3& h = box.halfExtents;
    float cuts[8] = {0.0f, 1.0f};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (u[i] == 0.0f) continue;
        for (const float side : {-h[i], h[i]}) {
            const float c = (side - p0[i]) / u[i];
            if (c > 0.0f && c < 1.0f) cuts[n++] = c;
        }
    }
    // At most eight cuts: an insertion sort (std::sort on a fixed array trips a false -Warray-bounds).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    float best = kInf;
    s = 0.0f;
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = cuts[k];
        const float hi = cuts[k + 1];
        const float mid = 0.5f * (lo + hi);
        float A = 0.0f;
        float B = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p0[i] + mid * u[i];
            float off;
            if (x > h[i])
                off = p0[i] - h[i];
            else if (x < -h[i])
                off = p0[i] + h[i];
            else
                continue;
            A += u[i] * u[i];
            B += 2.0f * u[i] * off;
        }
        const float at = A > 0.0f ? std::clamp(-B / (2.0f * A), lo, hi) : lo;
        // Measured directly: the expanded quadratic cancels badly when the segment passes close by.
        const glm::vec3 point = p0 + at * u;
        const glm::vec3 excess = glm::max(glm::abs(point) - h, glm::vec3(0.0f));
        const float value = glm::dot(excess, excess);
        if (value < best) {
            best = value;
            s = at;
        }
    }
    return best;
}

} // namespace engine
