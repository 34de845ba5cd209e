#include "HudSlot.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"

namespace hh {

void HudSlot::visitFields(FieldVisitor& v) {
    v.field("templates", templates);
}

void HudSlot::awake() {
    // A part not built into this game leaves its place empty.
    for (const std::string& name : templates)
        if (world().templates().has(name))
            world().templates().instantiateKeepingPose(name, &transform());
}

}  // namespace hh
