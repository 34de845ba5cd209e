/*
 * Adds the component types of the gates and challenges to the registry in one call; Kaoshi goes in
 * beside its base fourplayerstostart as its own type.
 */
#include "GateComponents.h"

#include "CiQiu.h"
#include "Duoqiu.h"
#include "ShootBullet.h"
#include "WaittoOpendoor.h"
#include "bullet.h"
#include "fourplayerstostart.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerGateComponents(ComponentTypes& types) {
    types.add<fourplayerstostart>();
    types.add<Kaoshi>();
    types.add<WaittoOpendoor>();
    types.add<ShootBullet>();
    types.add<bullet>();
    types.add<Duoqiu>();
    types.add<CiQiu>();
}

}  // namespace hh
