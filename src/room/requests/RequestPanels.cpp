/*
 * Instantiates the configured panel template on awake, passing its own transform, and does nothing
 * when the name is empty or unknown.
 */
#include "RequestPanels.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"

namespace hh {

void RequestPanels::visitFields(FieldVisitor& v) {
    v.field("panelTemplate", panelTemplate);
}

void RequestPanels::awake() {
    if (!panelTemplate.empty() && world().templates().has(panelTemplate))
        world().templates().instantiateKeepingPose(panelTemplate, &transform());
}

}  // namespace hh
