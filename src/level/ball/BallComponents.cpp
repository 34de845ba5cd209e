/*
 * Registers the basketball, the troublemaker seat and the seat's character calls as component
 * types.
 */
#include "BallComponents.h"

#include "Daoluanzhe.h"
#include "TroublemakerCalls.h"
#include "lanqiu.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerBallComponents(ComponentTypes& types) {
    types.add<lanqiu>();
    types.add<Daoluanzhe>();
    types.add<TroublemakerCalls>();
}

}  // namespace hh
