#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace hh {

class LobbyMainPanel;
class UiText;

// One row of the lobby's room list. `PWD` is the room's published code value: "没有密码" for
// an open room, empty for a room that needs a code (the code itself stays on the server).
class RoomListEntry : public Component {
    HH_COMPONENT(RoomListEntry)
  public:
    Ref<UiText> RoomNameText, PwdRoom, MapNameText, RoomPlayersText;
    Ref<GameObject> JoinRoomButton;
    std::string roomName;
    std::string PWD;
    Ref<LobbyMainPanel> mylobby;

    void Initialize(const std::string& name, const std::string& needornotpwd,
                    const std::string& mapname, uint8_t currentPlayers, uint8_t maxPlayers,
                    const std::string& password);
    bool needsCode() const { return PWD != "没有密码"; }
    // The join button.
    void join();

    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

  private:
    uint64_t listener_ = 0;
};

}  // namespace hh
