/*
 * Fills one row of the room list and passes its button press on to the lobby panel. Initialize
 * writes the texts and keeps the room name and code value; start hooks the button up, and a press
 * runs join, which hands over the stored name and whether a code is needed. The listener id links
 * start with onDestroy.
 */
#include "RoomListEntry.h"

#include "LobbyMainPanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

void put(const Ref<UiText>& t, const std::string& s) {
    if (UiText* text = t.get()) text->setText(s);
}

// Walks up from the parent, so the nearest panel above wins; null when there is none.
LobbyMainPanel* lobbyAbove(GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (auto* l = t->gameObject().getComponent<LobbyMainPanel>()) return l;
    return nullptr;
}

}  // namespace

void RoomListEntry::visitFields(FieldVisitor& v) {
    v.field("RoomNameText", RoomNameText);
    v.field("PwdRoom", PwdRoom);
    v.field("MapNameText", MapNameText);
    v.field("RoomPlayersText", RoomPlayersText);
    v.field("JoinRoomButton", JoinRoomButton);
    v.field("mylobby", mylobby);
}

void RoomListEntry::Initialize(const std::string& name, const std::string& needornotpwd,
                               const std::string& mapname, uint8_t currentPlayers,
                               uint8_t maxPlayers, const std::string& password) {
    put(RoomNameText, name);
    put(PwdRoom, needornotpwd);
    put(MapNameText, mapname);
    put(RoomPlayersText, std::to_string(currentPlayers) + " / " + std::to_string(maxPlayers));
    roomName = name;
    PWD = password;
}

void RoomListEntry::start() {
    // A panel wired in the scene takes precedence over the search.
    if (!mylobby) mylobby = lobbyAbove(gameObject());
    GameObject* b = JoinRoomButton.get();
    Button* button = b ? b->getComponent<Button>() : nullptr;
    if (!button) return;
    Ref<RoomListEntry> self(this);
    listener_ = button->onClick.addListener([self] {
        if (RoomListEntry* e = self.get()) e->join();
    });
}

void RoomListEntry::onDestroy() {
    GameObject* b = JoinRoomButton.get();
    // A zero listener_ means start never found a button, so there is nothing to remove.
    if (Button* button = b ? b->getComponent<Button>() : nullptr; button && listener_)
        button->onClick.removeListener(listener_);
}

void RoomListEntry::join() {
    if (LobbyMainPanel* lobby = mylobby.get()) lobby->joinListedRoom(roomName, needsCode());
}

}  // namespace hh
