#include "ChatComponents.h"

#include "ChatGui.h"
#include "ChatHud.h"
#include "ChatPanel.h"
#include "ConferenceApp.h"
#include "InRoomChat.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerChatComponents(ComponentTypes& types) {
    types.add<ChatGui>();
    types.add<ChatHud>();
    types.add<ChatPanel>();
    types.add<ConferenceApp>();
    types.add<InRoomChat>();
}

}  // namespace hh
