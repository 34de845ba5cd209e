/*
 * Turns a collider's shape into Box2D fixtures in two stages. bodyOutline first maps the shape
 * into the body's frame, sending polygon points through convexHull and a circle's radius through
 * axisScale. createFixtures then reads that outline according to the shape's kind, so both calls
 * must get the same kind. In between, sameOutline can tell whether a new outline differs enough to
 * need new fixtures.
 */
#include "ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace hh::detail {

float axisScale(const Affine2& m) {
    // Squaring drops the signs, so mirroring does not change the scale: a = -2, d = 3 with b = c =
    // 0 gives 3.
    float sx = std::sqrt(m.a * m.a + m.c * m.c);
    float sy = std::sqrt(m.b * m.b + m.d * m.d);
    return std::max(sx, sy);
}

std::vector<b2Vec2> convexHull(const std::vector<b2Vec2>& points) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> ps;
    for (const b2Vec2& p : points) {
        // Points with NaN or infinite coordinates are dropped here, because the comparisons below
        // cannot order them. Of several points within the weld distance, the first one given
        // stays.
        bool unique = std::isfinite(p.x) && std::isfinite(p.y);
        for (const b2Vec2& q : ps)
            if (b2DistanceSquared(p, q) < weld * weld) unique = false;
        if (unique) ps.push_back(p);
    }
    if (ps.size() < 3) return {};

    // Gift wrapping from the rightmost (then lowest) point, as Box2D does it.
    size_t i0 = 0;
    for (size_t i = 1; i < ps.size(); ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    std::vector<b2Vec2> hull;
    size_t ih = i0;
    for (;;) {
        if (hull.size() > ps.size()) return {};  // cannot happen for finite input; stay safe
        hull.push_back(ps[ih]);
        size_t ie = 0;
        // Finds the next corner: a negative cross product means ps[j] lies clockwise of the
        // current candidate edge, so it takes over. From (2,0) with candidate (0,0), point (2,2)
        // gives -2 * 2 - 0 * 0 = -4 and wins, which makes the walk counter-clockwise. On a tie the
        // farther point wins, so points in the middle of a straight side never become corners.
        for (size_t j = 1; j < ps.size(); ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[ih];
            b2Vec2 v = ps[j] - ps[ih];
            float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    if (hull.size() < 3) return {};
    float area = 0;
    // Sums a fan of triangles around hull[0], which yields twice the area: 2 for a unit square,
    // halved in the test below.
    for (size_t i = 0; i < hull.size(); ++i)
        area += b2Cross(hull[i] - hull[0], hull[(i + 1) % hull.size()] - hull[0]);
    if (area * 0.5f <= 4 * b2_epsilon) return {};
    return hull;
}

std::vector<Vec2> bodyOutline(const ColliderShape& shape, const Affine2& toBody) {
    std::vector<Vec2> out;
    switch (shape.kind) {
        case ColliderShape::Kind::Polygon: {
            std::vector<b2Vec2> pts;
            // Mapping comes before the hull, so the starting corner depends on body-frame
            // positions and not on the input order; sameOutline compares index by index and relies
            // on that.
            for (Vec2 p : shape.points) pts.push_back(toB2(toBody.apply(p)));
            for (b2Vec2 p : convexHull(pts)) out.push_back(fromB2(p));
            break;
        }
        case ColliderShape::Kind::Circle:
            if (!shape.points.empty())
                out = {toBody.apply(shape.points[0]), {shape.radius * axisScale(toBody), 0}};
            break;
        case ColliderShape::Kind::Chain:
            for (Vec2 p : shape.points) out.push_back(toBody.apply(p));
            break;
    }
    return out;
}

bool sameOutline(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // Closer than this (metres) is the same shape: write-back rounding never rebuilds.
    constexpr float kTolerance = 1e-5f;
    // Outlines of different length are unequal, and a NaN coordinate fails the test, so it never
    // counts as the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](Vec2 p, Vec2 q) {
        return std::fabs(p.x - q.x) <= kTolerance && std::fabs(p.y - q.y) <= kTolerance;
    });
}

void createFixtures(b2Body& body, const ColliderShape& shape, const std::vector<Vec2>& outline,
                    const b2FixtureDef& base, std::vector<b2Fixture*>& out, Log& log,
                    std::string_view owner) {
    b2FixtureDef def = base;
    switch (shape.kind) {
        case ColliderShape::Kind::Polygon: {
            if (outline.empty()) return;
            // The limit applies to hull corners left after welding, not to the points the collider
            // was given. It must be checked before Set, which accepts no more than this many.
            if (outline.size() > b2_maxPolygonVertices) {
                log.warning("physics: " + std::string(owner) + " has more than " +
                            std::to_string(b2_maxPolygonVertices) +
                            " outline points; it makes no collider");
                return;
            }
            std::vector<b2Vec2> hull;
            for (Vec2 p : outline) hull.push_back(toB2(p));
            b2PolygonShape polygon;
            polygon.Set(hull.data(), static_cast<int32>(hull.size()));
            def.shape = &polygon;
            // CreateFixture clones the shape, so a shape on the stack is enough here and in the
            // other cases.
            out.push_back(body.CreateFixture(&def));
            return;
        }
        case ColliderShape::Kind::Circle: {
            if (outline.size() != 2) return;
            float r = outline[1].x;
            // Written as a negation so that a NaN radius is rejected along with zero and negative
            // ones.
            if (!(r > 0.0f) || !std::isfinite(r)) return;
            b2CircleShape circle;
            circle.m_p = toB2(outline[0]);
            circle.m_radius = r;
            def.shape = &circle;
            out.push_back(body.CreateFixture(&def));
            return;
        }
        case ColliderShape::Kind::Chain: {
            for (size_t i = 0; i + 1 < outline.size(); ++i) {
                b2Vec2 p = toB2(outline[i]);
                b2Vec2 q = toB2(outline[i + 1]);
                // Skips segments shorter than the slop, and NaN ones through the negated test. The
                // next segment still starts at its own point, so a skip leaves a gap smaller than
                // the slop.
                if (!(b2DistanceSquared(p, q) >= b2_linearSlop * b2_linearSlop)) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(p, q);
                def.shape = &edge;
                out.push_back(body.CreateFixture(&def));
            }
            return;
        }
    }
}

}  // namespace hh::detail
