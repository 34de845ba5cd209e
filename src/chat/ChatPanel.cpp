#include "ChatPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh {
namespace {

class CurrentChatPanel : public WorldService {
  public:
    explicit CurrentChatPanel(World&) {}
    Ref<ChatPanel> current;
};

const Color kShown{0, 1, 0, 1};
const Color kCollapsedText{0, 1, 0, 10.0f / 255};
const Color kHidden{0, 200.0f / 255, 0, 0};

}  // namespace

ChatPanel* ChatPanel::Instance(const World& world) {
    auto* holder = world.findService<CurrentChatPanel>();
    return holder ? holder->current.get() : nullptr;
}

void ChatPanel::awake() {
    world().service<CurrentChatPanel>().current = this;
}

void ChatPanel::start() {
    if (Button* b = toggleButton.get())
        click_ = b->onClick.addListener([this] { ChatParentChange(); });
}

void ChatPanel::onDestroy() {
    if (Button* b = toggleButton.get(); b && click_) b->onClick.removeListener(click_);
    if (auto* holder = world().findService<CurrentChatPanel>();
        holder && holder->current.get() == this)
        holder->current = nullptr;
}

void ChatPanel::frameStep() {
    UiText* text = chatText.get();
    if (!text) return;
    if (dialogshow) {
        text->setColor(kShown);
    } else if (transparency > 0) {
        text->setColor(kShown);
        --transparency;
    } else {
        text->setColor(kHidden);
    }
}

void ChatPanel::ChatParentChange() {
    UiImage* background = Chat_toHide1.get();
    if (!background) return;
    bool expand = !background->enabled();
    background->setEnabled(expand);
    if (Chat_toHide2) Chat_toHide2->setActive(expand);
    if (RectTransform* parent = ChatParent.get())
        parent->setAnchoredPosition(expand ? Vec2{680, 183} : Vec2{400, 606});
    if (RectTransform* list = Chat_toHide3.get())
        list->setOffsetMax({list->offsetMax().x, expand ? 0.0f : -295.0f});
    dialogshow = expand;
    if (UiText* text = chatText.get()) text->setColor(expand ? kShown : kCollapsedText);
}

void ChatPanel::visitFields(FieldVisitor& v) {
    v.field("transparency", transparency);
    v.field("dialogshow", dialogshow);
    v.field("ChatParent", ChatParent);
    v.field("Chat_toHide1", Chat_toHide1);
    v.field("Chat_toHide2", Chat_toHide2);
    v.field("Chat_toHide3", Chat_toHide3);
    v.field("chatText", chatText);
    v.field("toggleButton", toggleButton);
}

}  // namespace hh
