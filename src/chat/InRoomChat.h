#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class Button;
class InputField;
class UiText;

// The simpler room chat: lines travel as the remote call "Chat" to everyone in the room.
class InRoomChat : public Component {
    HH_COMPONENT(InRoomChat)
  public:
    void SendContent();
    void Chat(const std::string& newLine, const net::RpcSender& info);

    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    bool IsVisible = true;
    std::vector<std::string> messages;
    Ref<InputField> inputMessage;
    Ref<Button> btnSend;
    Ref<UiText> lblRoomMessage;

  private:
    uint64_t click_ = 0;
};

}  // namespace hh
