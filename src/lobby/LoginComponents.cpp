/*
 * Enters the login scene's component classes into the registry passed in, one add per class, the
 * friends list giving two (view and cell), so a further component class of this scene needs its
 * own line here.
 */
#include "LoginComponents.h"

#include "FriendListView.h"
#include "LobbyMainPanel.h"
#include "LoginButton.h"
#include "NetworkManager.h"
#include "RoomListEntry.h"
#include "account/SignInDialog.h"
#include "account/StoreLinks.h"
#include "account/UpdateVersionManager.h"
#include "account/maidian.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerLoginComponents(ComponentTypes& types) {
    types.add<NetworkManager>();
    types.add<LoginButton>();
    types.add<UpdateVersionManager>();
    types.add<StoreLinks>();
    types.add<SignInDialog>();
    types.add<maidian>();
    types.add<LobbyMainPanel>();
    types.add<RoomListEntry>();
    types.add<FriendListView>();
    types.add<FriendListCell>();
}

}  // namespace hh
