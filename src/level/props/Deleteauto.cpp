/*
 * Destroys its object once the frame times summed in time exceed destroytime; reaching it exactly
 * isn't enough.
 */
#include "Deleteauto.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

void Deleteauto::visitFields(FieldVisitor& v) {
    v.field("destroytime", destroytime);
    v.field("time", time);
}

void Deleteauto::frameStep() {
    time += world().time().deltaTime();
    if (time > destroytime) gameObject().destroy();
}

}  // namespace hh
