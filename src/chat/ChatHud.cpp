#include "ChatHud.h"

#include "platform/core/World.h"

namespace hh {

void ChatHud::awake() {
    if (!panelTemplate.empty() && world().templates().has(panelTemplate))
        world().templates().instantiateKeepingPose(panelTemplate, &transform());
}

}  // namespace hh
