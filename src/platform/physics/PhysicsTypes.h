#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

class Collider2D;
class Rigidbody2D;

enum class BodyType : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

// Bit flags, combinable; stored as an int in content files.
enum RigidbodyConstraints2D : int32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Friction mixes as the geometric mean and bounciness as the maximum of the two colliders.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

// One bit per layer (0..31).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// An axis-aligned box in world space.
struct Bounds2D {
    Vec2 center;
    Vec2 extents;  // half the size
    Vec2 size() const { return extents * 2.0f; }
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
};

// What a ray or shape cast found. The pointers stay valid until the next destruction flush.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's attached body, if any
    Vec2 point;                        // the contact point (the origin when it started inside)
    Vec2 normal;                       // the surface normal at the point
    Vec2 centroid;                     // where the cast shape's centre was at the hit
    float distance = 0;                // along the cast direction
    float fraction = 0;                // distance / the cast length
};

}  // namespace hh
