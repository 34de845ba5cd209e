// The bonds' remote calls, bound when the character is created so that buffered calls replayed
// at once find their handlers.
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

// Ties the bond call names to this character's methods through the NetworkView on its own object,
// so a call arriving for that object runs here as a plain method call. The binding is the same on
// every client; handlers that concern the owner alone, such as HideHetiUIRPC and Cancel_Duoshe,
// test isMine() themselves.
void PlayerController::registerBondCalls() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    namespace C = CharacterCalls;
    // The index comes from a peer and is passed on unchecked; DongzuoAct compares it with the
    // children of Dongzuo_Obj.
    view->handle(C::DongzuoAct, [this](int32_t id) { DongzuoAct(id); });
    view->handle(C::HideCharacter, [this] { HideCharacter(); });
    view->handle(C::UnHideCharacter, [this] { UnHideCharacter(); });
    view->handle(C::Paishou, [this] { Paishou(); });
    view->handle(C::Woshou, [this] { Woshou(); });
    view->handle(C::Yongbao, [this] { Yongbao(); });
    view->handle(C::Kiss, [this] { Kiss(); });
    view->handle(C::Heti, [this](const std::string& id, bool main) { Heti(id, main); });
    view->handle(C::ClearAllRelative, [this] { ClearAllRelative(); });
    view->handle(C::ClearAllRelativeforfenshen, [this] { ClearAllRelativeforfenshen(); });
    view->handle(C::HideHetiUIRPC, [this] { HideHetiUIRPC(); });
    view->handle(C::Bebitfalse, [this] { Bebitfalse(); });
    view->handle(C::Controllerupdate, [this] { Controllerupdate(); });
    view->handle(C::Cancel_Duoshe, [this] { Cancel_Duoshe(); });
    view->handle(C::Hideduoshe, [this] { Hideduoshe(); });
}

}  // namespace hh
