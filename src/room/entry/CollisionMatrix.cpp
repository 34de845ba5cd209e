#include "CollisionMatrix.h"

#include <initializer_list>
#include <utility>

#include "platform/physics/PhysicsWorld.h"

namespace hh {

void applyGameCollisionMatrix(PhysicsWorld& physics) {
    constexpr int kFirst = 8, kLast = 22;
    for (int a = kFirst; a <= kLast; ++a)
        for (int b = a; b <= kLast; ++b) physics.setLayerCollision(a, b, false);

    // Own active body 10 never meets its own hammer 12; idle characters 14 only stand on ground.
    static constexpr std::pair<int, int> kPairs[] = {
        {8, 8},   {8, 10},  {8, 9},   {10, 9},  {8, 11},  {10, 11}, {8, 13},  {10, 13},
        {8, 12},  {8, 16},  {10, 16}, {8, 17},  {10, 17}, {8, 18},  {10, 18}, {8, 21},
        {10, 21}, {8, 22},  {10, 22}, {12, 18}, {13, 18}, {12, 21}, {13, 21}, {14, 16},
        {15, 9},  {15, 11}, {15, 17}, {15, 18}, {16, 18}, {16, 21}, {17, 18}, {17, 21},
        {18, 18}, {11, 11}, {11, 16}, {11, 17}, {11, 18}, {11, 21}, {19, 21},
    };
    for (auto [a, b] : kPairs) physics.setLayerCollision(a, b, true);
}

}  // namespace hh
