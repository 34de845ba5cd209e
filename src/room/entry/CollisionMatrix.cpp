/*
 * Sets which physics layers touch by clearing the whole game range and then switching on a fixed
 * list of pairs. Since the range is cleared first, the list alone decides the result inside it,
 * whatever was set before. A layer added to the range meets nothing there until it gets a pair
 * here.
 */
#include "CollisionMatrix.h"

#include <utility>

#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

void applyGameCollisionMatrix(PhysicsWorld& physics) {
    using namespace layers;
    constexpr int kFirst = PlayerOther, kLast = RayOnly;
    // Starting b at a visits each unordered pair once, a layer with itself included: (a, b) stands
    // for (b, a) too.
    for (int a = kFirst; a <= kLast; ++a)
        for (int b = a; b <= kLast; ++b) physics.setLayerCollision(a, b, false);

    // The steered body never meets its own hammer; idle characters only stand on the ground.
    static constexpr std::pair<int, int> kPairs[] = {
        {PlayerOther, PlayerOther},
        {PlayerOther, PlayerActive},
        {PlayerOther, ElecAura},
        {PlayerActive, ElecAura},
        {PlayerOther, Effects},
        {PlayerActive, Effects},
        {PlayerOther, HammerOther},
        {PlayerActive, HammerOther},
        {PlayerOther, HammerActive},
        {PlayerOther, Ground},
        {PlayerActive, Ground},
        {PlayerOther, Zones},
        {PlayerActive, Zones},
        {PlayerOther, Props},
        {PlayerActive, Props},
        {PlayerOther, Creatures},
        {PlayerActive, Creatures},
        {PlayerOther, RayOnly},
        {PlayerActive, RayOnly},
        {HammerActive, Props},
        {HammerOther, Props},
        {HammerActive, Creatures},
        {HammerOther, Creatures},
        {PlayerIdle, Ground},
        {AuraParent, ElecAura},
        {AuraParent, Effects},
        {AuraParent, Zones},
        {AuraParent, Props},
        {Ground, Props},
        {Ground, Creatures},
        {Zones, Props},
        {Zones, Creatures},
        {Props, Props},
        {Effects, Effects},
        {Effects, Ground},
        {Effects, Zones},
        {Effects, Props},
        {Effects, Creatures},
        {Lit, Creatures},
    };
    // A pair left out stays off: PlayerActive with HammerActive is not listed, whereas PlayerOther
    // with HammerActive is.
    for (auto [a, b] : kPairs) physics.setLayerCollision(a, b, true);
}

}  // namespace hh
