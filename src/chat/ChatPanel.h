#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class RectTransform;
class UiImage;
class UiText;
class Button;

// The level's chat panel as the board shows it: expanded or collapsed, and the chat text that
// stays visible for a while after each message, then fades out unless the panel is expanded.
class ChatPanel : public Component {
    HH_COMPONENT(ChatPanel)
  public:
    static ChatPanel* Instance(const World& world);

    // Expands or collapses the panel, by whether the background of Chat_toHide1 shows.
    void ChatParentChange();
    // A message arrived: the text stays visible for 200 frames.
    void messageShown() { transparency = 200; }

    void awake() override;
    void start() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    int transparency = 0;  // frames the chat text stays fully visible
    bool dialogshow = false;
    Ref<RectTransform> ChatParent;
    Ref<UiImage> Chat_toHide1;
    Ref<GameObject> Chat_toHide2;
    Ref<RectTransform> Chat_toHide3;
    Ref<UiText> chatText;
    Ref<Button> toggleButton;

  private:
    uint64_t click_ = 0;
};

}  // namespace hh
