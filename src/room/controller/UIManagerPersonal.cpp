// The in-room controller's personal-info panel: another player's nickname, look and friendship,
// the buttons from which the player requests start, and the report through customer service.
#include <algorithm>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/UiImage.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {
namespace {

using namespace hud;

// Gives peerText an empty string when the character has no NickName. The panel and the report
// share it, so both show the same name.
std::string shownNickname(const PlayerController& pc) {
    return peerText(pc.NickName ? pc.NickName->text() : "");
}

}  // namespace

// The touched character may not be the one that stands for its player in the list, so the search
// takes the entry with the same My_UserID that has IsBenti set. Its index is passed on, because
// the panel works by position in AllPlayers. Without a match nothing opens.
void UIManager::PersonalInteract(PlayerController& character) {
    auto* view = character.gameObject().getComponent<NetworkView>();
    if (view && view->isMine()) return;  // one's own characters have no panel
    for (size_t i = 0; i < AllPlayers.size(); ++i) {
        PlayerController* pc = AllPlayers[i].get();
        if (pc && pc->IsBenti && pc->My_UserID == character.My_UserID)
            return ShowperfonalinfosAsync(static_cast<int>(i));
    }
}

void UIManager::ShowperfonalinfosAsync(int ID_In_AllplayersforTexture) {
    if (ID_In_AllplayersforTexture < 0 ||
        ID_In_AllplayersforTexture >= static_cast<int>(AllPlayers.size()))
        return;
    PlayerController* pc = AllPlayers[ID_In_AllplayersforTexture].get();
    if (!pc) return;
    // Stored after the checks, so a rejected index keeps the player chosen before. Jubaowanjia
    // reads it later to know whom the report is about.
    thisplayerid_in_allplayers = ID_In_AllplayersforTexture;
    setShown(PersonalInfos.get(), true);
    setText(playername.get(), shownNickname(*pc));
    if (auto* image = playerimage ? playerimage->getComponent<UiImage>() : nullptr)
        if (SpriteRenderer* body = pc->my_sprite.get()) image->setSprite(body->sprite());
    // Exactly one of the block pair shows, chosen by user id and not by nickname.
    bool blocked = std::find(BlockPlayerNames.begin(), BlockPlayerNames.end(), pc->My_UserID) !=
                   BlockPlayerNames.end();
    setShown(unblock.get(), blocked);
    setShown(block.get(), !blocked);
    blockid = pc->My_UserID;

    auto* store = world().findService<StoreClient>();
    if (store && store->signedIn()) {
        // Each query gets its own number. If player A's query is 1 and B's panel then opens with
        // query 2, A's answer finds friendQuery_ at 2 and is dropped, so it cannot set B's
        // buttons.
        uint64_t query = ++friendQuery_;
        // The answer may come after the board is destroyed, so the callback holds a Ref that it
        // tests rather than a bare this.
        Ref<UIManager> self(this);
        store->checkFriendship(pc->My_UserID,
                               [self, query](std::optional<bool> friends, const StoreError&) {
                                   UIManager* board = self.get();
                                   // A failed query leaves the buttons as they were; a late answer
                                   // for a player shown before is not this player's.
                                   if (!board || !friends || query != board->friendQuery_) return;
                                   setShown(board->addfriend.get(), !*friends);
                                   setShown(board->alreadyfriend.get(), *friends);
                               });
    }
    // Listeners run once the panel is filled in, but the friendship answer may still be on its
    // way.
    personalInfoShown.invoke(ID_In_AllplayersforTexture);
}

// The index dates from when the panel was opened, and the list may have changed since, so both the
// range and the entry are checked again.
void UIManager::Jubaowanjia() {
    PlayerController* pc = thisplayerid_in_allplayers >= 0 &&
                                   thisplayerid_in_allplayers < static_cast<int>(AllPlayers.size())
                               ? AllPlayers[thisplayerid_in_allplayers].get()
                               : nullptr;
    if (!pc) return;
    // The report panel is reached as the parent of its user id text, so that text must stay a
    // direct child of the object to show.
    if (GameObject* id = jubao_UserID.get())
        if (Transform* parent = id->transform().parent()) setShown(&parent->gameObject(), true);
    setText(jubao_Nickname.get(), shownNickname(*pc));
    setText(jubao_UserID.get(), pc->My_UserID);
    // This fills the field that KefuQQ copies from, which ties the two steps together.
    setTyped(UserID_Input.get(), pc->My_UserID);
}

// Copies whatever the field holds at the click, including edits made by hand, before the service
// chat opens, ready to be pasted there.
void UIManager::KefuQQ() {
    world().service<Application>().copyToClipboard(typedText(UserID_Input.get()));
    world().service<Application>().openUrl(world().service<ServiceAddresses>().link("serviceChat"));
}

}  // namespace hh
