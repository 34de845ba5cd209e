#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/chat/ChatClient.h"

namespace hh {

class Button;
class InputField;
class UIManager;
class UiText;

// The level's chat panel on the chat service: joins the room's channel, announces the player,
// shows the channel's lines and sends what the player types, cut and masked, also as the speech
// bubble over the player's character.
class ChatGui : public Component, public net::chat::ChatListener {
    HH_COMPONENT(ChatGui)
  public:
    void OnClickSend();
    // A line from "系统提示" shown only here.
    void AddMessageToSelectedChannel(const std::string& msg);
    void ShowChannel(const std::string& channelName);

    void start() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    void onChatConnected() override;
    void onChatDisconnected(const std::string& reason) override;
    void onSubscribed(const std::string& channel) override;
    void onGetMessages(const std::string& channel, size_t added) override;
    void onNotice(int32_t code, const std::string& text) override;

    std::vector<std::string> ChannelsToJoinOnConnect;
    int HistoryLengthToFetch = 20;
    std::string UserName;
    std::string selectedChannelName;
    Ref<InputField> InputFieldChat;
    Ref<UiText> CurrentChannelText;
    Ref<GameObject> ChannelToggleToInstantiate;
    Ref<UIManager> My_UIManager;
    Ref<Button> sendButton;

  private:
    void connect();
    void send(const std::string& line);
    void command(const std::string& line);
    net::chat::ChatClient* client() const;

    bool opened_ = false;
    bool shownFirst_ = false;
    // Joined before: a rejoin after a reconnection is neither announced nor given a toggle.
    std::set<std::string> joinedChannels_;
    uint64_t sendClick_ = 0, endEdit_ = 0;
};

}  // namespace hh
