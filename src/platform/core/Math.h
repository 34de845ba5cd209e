/*
 * Small value types for 2D and 3D vectors, colours, rectangles and 2D affine transforms, with the
 * scalar helpers that go with them. Equality on vectors and Color is approximate, while Color32
 * compares exactly. Interpolation clamps its factor to 0..1, so it does not run past either end.
 * Rotations are given in degrees and turned into radians only where a transform is built.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hh {

// Vector equality and normalisation follow the thresholds the game's logic was tuned against.
inline constexpr float kEqualitySqrEpsilon = 9.9999994e-11f;
// Compared with a length, whereas the equality threshold above is compared with a squared length;
// that one amounts to a distance of about 1e-5.
inline constexpr float kNormaliseEpsilon = 1e-5f;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec2 normalized() const {
        float m = magnitude();
        // Vectors this short give zero instead of a division by almost nothing, so callers can't
        // count on a result of length 1.
        return m > kNormaliseEpsilon ? *this / m : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float sqr = d.sqrMagnitude();
        // The sqr == 0 test prevents a division by zero below. The sign test is needed because
        // squaring hides it: a maxDelta of -10 would otherwise count as reaching a target 5 away,
        // whereas it moves away from it.
        if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
        // From (0,0) towards (3,4) with maxDelta 2, the distance is 5 and the result is (1.2,
        // 1.6).
        return current + d / std::sqrt(sqr) * maxDelta;
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline bool operator==(Vec2 a, Vec2 b) {
    // Being approximate, this is not transitive: a may equal b and b equal c while a differs from
    // c, so it does not suit hashing or grouping by value.
    return (a - b).sqrMagnitude() < kEqualitySqrEpsilon;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and gets z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > kNormaliseEpsilon ? *this / m : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float sqr = d.sqrMagnitude();
        if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
        return current + d / std::sqrt(sqr) * maxDelta;
    }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline bool operator==(Vec3 a, Vec3 b) {
    return (a - b).sqrMagnitude() < kEqualitySqrEpsilon;
}

// Colour channels in 0..1; compared like four-component vectors.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Nothing is clamped here: arguments outside 0..255 give channels outside 0..1.
    static constexpr Color fromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};
inline bool operator==(Color x, Color y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < kEqualitySqrEpsilon;
}

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color32, Color32) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        // The left and lower bounds are inside, the far ones outside, so a point on the edge
        // shared by two adjoining rectangles belongs to just one. A zero or negative size contains
        // nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // Going from 5 to 3 with maxDelta 0.5 gives 4.5; a step that would reach or pass the target
    // has already returned it.
    return current + (target > current ? maxDelta : -maxDelta);
}

// Angles read back in [0, 360), so -90 reads as 270.
inline float normalizeEulerZ(float degrees) {
    // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the next step.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float, which must read
    // as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Row-major 2D affine transform: [a b tx; c d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then translates. With 90 degrees and scale (2, 3), the point (1,
    // 0) becomes (2, 0), then about (0, 2), and then t is added.
    static Affine2 fromTRS(Vec2 t, float rotationDeg, Vec2 scale) {
        float r = rotationDeg * kDegToRad;
        // Most objects are not turned: no trigonometry for them (sin keeps the sign of a zero).
        if (rotationDeg == 0) return {scale.x, -r * scale.y, r * scale.x, scale.y, t.x, t.y};
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, t.x, t.y};
    }
    // The right operand is applied first: (p * o).apply(v) matches p.apply(o.apply(v)) up to
    // rounding, so an outer transform goes on the left.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Leaves out the translation, as suits directions and offsets rather than positions.
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    Affine2 inverse() const {
        float det = determinant();
        // A transform flattened by a zero scale has no inverse; the identity is returned, so a
        // caller who must tell the cases apart has to check determinant() first.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted matrix: for scale 2 and tx 10, x = 1 maps
        // to 12, and the inverse has ia 0.5 and tx -5, taking 12 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
    bool nearlyEquals(const Affine2& o, float eps = 1e-6f) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps &&
               std::fabs(c - o.c) <= eps && std::fabs(d - o.d) <= eps &&
               std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
};

}  // namespace hh
