#include "ChatGui.h"

#include <sstream>

#include "ChatPanel.h"
#include "FilterHelp.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatService.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

constexpr size_t kTypedUnits = 30;
// Caps of what a peer sends, as shown: masked lines of 30 characters fit.
constexpr size_t kShownNameUnits = 16;
constexpr size_t kShownLineUnits = 160;
const char* const kSystemSender = "系统提示";

std::string shownLine(const net::chat::Line& line) {
    return net::escapeMarkup(net::cutToUtf16Units(line.sender, kShownNameUnits)) + ": " +
           net::escapeMarkup(net::cutToUtf16Units(line.text, kShownLineUnits));
}

}  // namespace

void ChatGui::start() {
    if (Button* b = sendButton.get())
        sendClick_ = b->onClick.addListener([this] { OnClickSend(); });
    if (InputField* in = InputFieldChat.get())
        endEdit_ = in->onEndEdit.addListener([this](const std::string&) {
            if (InputField* field = InputFieldChat.get(); field && !field->text().empty())
                OnClickSend();
        });
    connect();
}

void ChatGui::frameStep() {
    if (!opened_) connect();
}

void ChatGui::onDestroy() {
    if (Button* b = sendButton.get(); b && sendClick_) b->onClick.removeListener(sendClick_);
    if (InputField* in = InputFieldChat.get(); in && endEdit_)
        in->onEndEdit.removeListener(endEdit_);
    if (opened_)
        if (auto* service = world().findService<ChatService>()) service->close();
}

// The level's setup names the room's channel and the player; until it has, the panel waits.
void ChatGui::connect() {
    UIManager* board = My_UIManager ? My_UIManager.get() : UIManager::Instance(world());
    if (board && !board->chatChannel.empty()) {
        if (ChannelsToJoinOnConnect.empty()) ChannelsToJoinOnConnect.emplace_back();
        if (ChannelsToJoinOnConnect[0].empty()) ChannelsToJoinOnConnect[0] = board->chatChannel;
        if (UserName.empty()) UserName = board->chatUserName;
    }
    // A level played without the room's setup (the editor's test play) names them itself.
    auto* realtime = world().findService<RealtimeService>();
    if (realtime && realtime->configured() && realtime->client().inRoom()) {
        if (ChannelsToJoinOnConnect.empty()) ChannelsToJoinOnConnect.emplace_back();
        if (ChannelsToJoinOnConnect[0].empty())
            ChannelsToJoinOnConnect[0] = realtime->client().roomName();
        if (UserName.empty()) UserName = realtime->client().settings().nickname;
    }
    if (ChannelsToJoinOnConnect.empty() || ChannelsToJoinOnConnect[0].empty()) return;
    opened_ = true;
    auto& service = world().service<ChatService>();
    if (service.open(UserName)) service.setListener(this);
}

net::chat::ChatClient* ChatGui::client() const {
    auto* service = world().findService<ChatService>();
    return service && opened_ ? service->client() : nullptr;
}

void ChatGui::onChatConnected() {
    for (const auto& channel : ChannelsToJoinOnConnect)
        if (!channel.empty())
            client()->subscribe(channel, static_cast<uint32_t>(std::max(0, HistoryLengthToFetch)));
}

void ChatGui::onChatDisconnected(const std::string& reason) {
    world().log().warning("聊天服务断开: " + reason);
}

void ChatGui::onSubscribed(const std::string& channel) {
    if (joinedChannels_.insert(channel).second) {
        client()->publish(channel, "加入了游戏！");
        if (ChannelToggleToInstantiate) {
            if (GameObject* toggle =
                    world().templates().clone(*ChannelToggleToInstantiate,
                                              ChannelToggleToInstantiate->transform().parent())) {
                toggle->setActive(true);
                toggle->setName(channel);
            }
        }
    }
    if (!shownFirst_ && !ChannelsToJoinOnConnect.empty()) {
        shownFirst_ = true;
        ShowChannel(ChannelsToJoinOnConnect[0]);
    }
}

void ChatGui::onGetMessages(const std::string& channel, size_t) {
    if (channel != selectedChannelName) return;
    ShowChannel(channel);
    if (ChatPanel* panel = ChatPanel::Instance(world())) panel->messageShown();
}

void ChatGui::onNotice(int32_t, const std::string& text) {
    AddMessageToSelectedChannel(text);
}

void ChatGui::ShowChannel(const std::string& channelName) {
    net::chat::ChatClient* chat = client();
    const net::chat::ChatChannel* channel = chat ? chat->findChannel(channelName) : nullptr;
    if (!channel) {
        world().log().info("ShowChannel failed to find channel: " + channelName);
        return;
    }
    selectedChannelName = channelName;
    std::string text;
    for (const auto& line : channel->lines) {
        if (!text.empty()) text += "\n";
        text += shownLine(line);
    }
    if (UiText* label = CurrentChannelText.get()) label->setText(text);
}

void ChatGui::AddMessageToSelectedChannel(const std::string& msg) {
    net::chat::ChatClient* chat = client();
    if (!chat || !chat->addLocalLine(selectedChannelName, {kSystemSender, msg})) {
        world().log().info("AddMessageToSelectedChannel failed to find channel: " +
                           selectedChannelName);
        return;
    }
    ShowChannel(selectedChannelName);
}

void ChatGui::OnClickSend() {
    InputField* input = InputFieldChat.get();
    if (!input) return;
    std::string line = input->text();
    if (net::utf16Units(line) >= kTypedUnits + 1) line = net::cutToUtf16Units(line, kTypedUnits);
    line = FilterHelp::Instance(world()).Compare(line).value_or("");
    send(line);
    if (UIManager* board = My_UIManager ? My_UIManager.get() : UIManager::Instance(world())) {
        board->My_Chat = line;
        board->Isaid = true;
    }
    input->setText("");
}

void ChatGui::send(const std::string& line) {
    if (line.empty()) return;
    if (line[0] == '\\') {
        command(line);
        return;
    }
    if (net::chat::ChatClient* chat = client(); chat && !selectedChannelName.empty())
        chat->publish(selectedChannelName, line);
}

// The panel's commands: help, state, subscribe, unsubscribe, clear, msg, join.
void ChatGui::command(const std::string& line) {
    std::istringstream in(line.substr(1));
    std::string name, argument;
    in >> name;
    std::getline(in >> std::ws, argument);
    net::chat::ChatClient* chat = client();
    if (name == "help") {
        AddMessageToSelectedChannel(
            "\\state 连接状态, \\subscribe 频道, \\unsubscribe 频道, \\join 频道, \\clear 清屏");
    } else if (name == "state") {
        AddMessageToSelectedChannel(chat && chat->connected() ? "已连接: " + chat->sender()
                                                              : "未连接");
    } else if ((name == "subscribe" || name == "join") && chat && !argument.empty()) {
        chat->subscribe(argument, static_cast<uint32_t>(std::max(0, HistoryLengthToFetch)));
    } else if (name == "unsubscribe" && chat && !argument.empty()) {
        chat->unsubscribe(argument);
    } else if (name == "clear" && chat) {
        chat->clearLines(selectedChannelName);
        ShowChannel(selectedChannelName);
    } else if (name == "msg") {
        AddMessageToSelectedChannel("私聊不可用");
    } else {
        AddMessageToSelectedChannel("未知命令: " + net::escapeMarkup(name));
    }
}

void ChatGui::visitFields(FieldVisitor& v) {
    v.field("ChannelsToJoinOnConnect", ChannelsToJoinOnConnect);
    v.field("HistoryLengthToFetch", HistoryLengthToFetch);
    v.field("UserName", UserName);
    v.field("selectedChannelName", selectedChannelName);
    v.field("InputFieldChat", InputFieldChat);
    v.field("CurrentChannelText", CurrentChannelText);
    v.field("ChannelToggleToInstantiate", ChannelToggleToInstantiate);
    v.field("My_UIManager", My_UIManager);
    v.field("sendButton", sendButton);
}

}  // namespace hh
