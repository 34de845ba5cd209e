#pragma once

namespace hh {

class Collider2D;
class GameObject;
class Rigidbody2D;

// A solid contact that has just begun, seen from one side. Contact points, normals and impulses
// are not tracked: nothing in the game reads them.
struct Collision2D {
    GameObject* gameObject = nullptr;  // the other side's body object, else its collider object
    Collider2D* collider = nullptr;    // the other side's collider
    Rigidbody2D* rigidbody = nullptr;  // the other side's body, if any
    Collider2D* ownCollider = nullptr;
    Rigidbody2D* ownRigidbody = nullptr;
};

}  // namespace hh
