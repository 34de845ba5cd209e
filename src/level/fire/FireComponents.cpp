/*
 * Adds the fire, torch, rain, ice and laser component classes to the registry the caller passes
 * in; a new class needs its header and its line here.
 */
#include "FireComponents.h"

#include "Denglong.h"
#include "Fire_Control.h"
#include "Rain.h"
#include "RainControl.h"
#include "TorchCalls.h"
#include "huoba.h"
#include "icesmelt.h"
#include "jiguang.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerFireComponents(ComponentTypes& types) {
    types.add<Fire_Control>();
    types.add<Denglong>();
    types.add<huoba>();
    types.add<TorchCalls>();
    types.add<icesmelt>();
    types.add<RainControl>();
    types.add<Rain>();
    types.add<jiguang>();
}

}  // namespace hh
