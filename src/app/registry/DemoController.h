#pragma once

#include "platform/core/Component.h"

namespace hh {

class AudioSource;
class Button;
class InputField;
class UiText;

// Drives the demo scene shown until the login scene exists: a character walks (held buttons,
// arrows or A/D), hops (jump button or space) and swings its hammer (hammer button or J); the
// start button greets the typed nickname in a notice; a clock shows the World running.
class DemoController : public Component {
    HH_COMPONENT(DemoController)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

  private:
    void greet();
    void hop();
    void swing();

    Ref<GameObject> hero_;
    Ref<GameObject> hammer_;
    Ref<UiText> clock_;
    Ref<Button> left_, right_, jump_, hammerButton_, startButton_;
    Ref<InputField> nameField_;
    Ref<GameObject> notice_;
    Ref<UiText> noticeText_;
    Ref<AudioSource> sound_;
    float speed_ = 4;
    float groundY_ = 0;
    float hopTime_ = -1;
    float swingTime_ = -1;
};

}  // namespace hh
