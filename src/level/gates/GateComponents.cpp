#include "GateComponents.h"

#include "WaittoOpendoor.h"
#include "fourplayerstostart.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerGateComponents(ComponentTypes& types) {
    types.add<fourplayerstostart>();
    types.add<Kaoshi>();
    types.add<WaittoOpendoor>();
}

}  // namespace hh
