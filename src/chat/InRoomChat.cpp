/*
 * Sends the typed line to the room as a remote call and shows the lines that arrive in a label.
 * start connects the button to SendContent and the incoming call to Chat. SendContent adds nothing
 * to the history itself; a line enters messages through Chat, which then redraws the label from
 * the newest entries.
 */
#include "InRoomChat.h"

#include "platform/core/World.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

constexpr size_t kShownLines = 8;
// The line and the name come from any client of the room: shown capped and without markup.
constexpr size_t kShownNameUnits = 16;
constexpr size_t kShownLineUnits = 160;

// The panel's one call: a line, delivered with the sender the server stamped.
constexpr RemoteCall<std::string> kChat{"Chat"};

}  // namespace

void InRoomChat::start() {
    if (world().find("GameManager"))
        if (UIManager* board = UIManager::Instance(world())) board->ChatParent = &gameObject();
    if (GameObject* canvas = world().find("Canvas")) {
        transform().setParent(&canvas->transform(), false);
        if (auto* rect = gameObject().getComponent<RectTransform>())
            rect->setAnchoredPosition({-444, 77});
        transform().setLocalScale({1, 1, 6});
    }
    // The listener captures this, so its handle is kept for onDestroy to take it off again.
    if (Button* b = btnSend.get()) click_ = b->onClick.addListener([this] { SendContent(); });
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->handleWithSender(kChat, [this](const std::string& line,
                                             const net::RpcSender& sender) { Chat(line, sender); });
}

void InRoomChat::onDestroy() {
    if (Button* b = btnSend.get(); b && click_) b->onClick.removeListener(click_);
}

void InRoomChat::SendContent() {
    auto* realtime = world().findService<RealtimeService>();
    // The order matters: the service may be absent, and its client is asked about the room only
    // once it is configured.
    if (IsVisible || !realtime || !realtime->configured() || !realtime->client().inRoom()) return;
    InputField* input = inputMessage.get();
    auto* view = gameObject().getComponent<NetworkView>();
    if (!input || !view || input->text().empty()) return;
    if (UiText* label = lblRoomMessage.get()) label->setText("");
    view->send(kChat, net::RpcTarget::All, input->text());
    // Emptied only after the line has been sent; the early returns above leave the typed text in
    // place.
    input->setText("");
    input->activate();
}

void InRoomChat::Chat(const std::string& newLine, const net::RpcSender& info) {
    UiText* label = lblRoomMessage.get();
    if (label) label->setText("");
    // Actor 0 is shown as anonymous even if a nickname came with it; an empty nickname falls back
    // to the user id.
    std::string name = info.actor == 0          ? "anonymous"
                       : !info.nickname.empty() ? info.nickname
                                                : "player " + info.userId;
    // Cutting comes before escaping, so the caps count the sender's own text and cannot cut
    // through what escapeMarkup put in. The color tags are added outside the escaped parts and
    // stay markup.
    messages.push_back(
        "<color=#EEAD0E>" + net::escapeMarkup(net::cutToUtf16Units(name, kShownNameUnits)) +
        ":</color> " + net::escapeMarkup(net::cutToUtf16Units(newLine, kShownLineUnits)));
    if (!label) return;
    std::string shown;
    // With 11 messages, from is 3 and entries 3 to 10 are shown. The comparison keeps the unsigned
    // subtraction from wrapping when there are fewer than 8.
    size_t from = messages.size() > kShownLines ? messages.size() - kShownLines : 0;
    for (size_t i = from; i < messages.size(); ++i) shown += messages[i] + "\n";
    label->setText(shown);
}

void InRoomChat::visitFields(FieldVisitor& v) {
    v.field("IsVisible", IsVisible);
    v.field("messages", messages);
    v.field("inputMessage", inputMessage);
    v.field("btnSend", btnSend);
    v.field("lblRoomMessage", lblRoomMessage);
}

}  // namespace hh
