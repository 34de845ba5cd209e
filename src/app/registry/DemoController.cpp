/*
 * Runs a small playable scene by polling input once per frame and animating from two timers.
 * Button listeners and keys lead to the same hop and swing methods, which merely start a timer;
 * the frame step advances the timers and works out the poses. A timer of -1 means idle, and 0 or
 * more is the seconds since the move began. References are checked before use, so a scene may
 * leave some unset.
 */
#include "DemoController.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"

namespace hh {

void DemoController::start() {
    // The starting height becomes the ground that later frames measure hops from.
    if (GameObject* h = hero_.get()) groundY_ = h->transform().position().y;
    if (Button* b = startButton_.get()) b->onClick.addListener([this] { greet(); });
    // Jump and hammer react when pressed, the start button when clicked.
    if (Button* b = jump_.get()) b->onPointerDown.addListener([this](int) { hop(); });
    if (Button* b = hammerButton_.get()) b->onPointerDown.addListener([this](int) { swing(); });
}

void DemoController::hop() {
    // A press during a hop is ignored, so it neither restarts the arc nor repeats the sound.
    if (hopTime_ >= 0) return;
    hopTime_ = 0;
    if (AudioSource* s = sound_.get()) s->playOneShot("jump");
}

void DemoController::swing() {
    if (swingTime_ >= 0) return;
    swingTime_ = 0;
    if (AudioSource* s = sound_.get()) s->playOneShot("hammerwave");
}

void DemoController::greet() {
    if (AudioSource* s = sound_.get()) s->playOneShot("click");
    std::string name = nameField_.get() ? nameField_->text() : "";
    if (name.empty()) name = "某个玩家";
    if (UiText* t = noticeText_.get())
        t->setText("你好，<color=#EEAD0E>" + name + "</color>！欢迎来到森林");
    if (GameObject* n = notice_.get()) {
        n->setActive(false);  // shown anew, so its hide timer starts again
        n->setActive(true);
    }
}

void DemoController::frameStep() {
    World& w = world();
    Input& in = w.service<Input>();
    float dt = w.time().deltaTime();
    if (UiText* c = clock_.get()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "运行 %.1f 秒 · 第 %ld 帧", w.time().timeSinceLevelLoad(),
                      w.time().frameCount());
        c->setText(buf);
    }
    GameObject* hero = hero_.get();
    if (!hero) return;
    // While the name field has focus, letters and space belong to the name; the on-screen buttons
    // still work.
    bool typing = nameField_.get() && nameField_->isFocused();
    float dir = 0;
    if ((left_.get() && left_->isPressed()) ||
        (!typing && (in.getKey(Key::Left) || in.getKey(Key::A))))
        dir -= 1;
    if ((right_.get() && right_->isPressed()) ||
        (!typing && (in.getKey(Key::Right) || in.getKey(Key::D))))
        dir += 1;
    if (!typing && in.getKeyDown(Key::Space)) hop();
    if (!typing && in.getKeyDown(Key::J)) swing();

    Transform& t = hero->transform();
    Vec3 p = t.position();
    // Opposite directions cancel to 0. At speed 4 and 1/60 s per frame, a step is about 0.067
    // units.
    p.x = std::clamp(p.x + dir * speed_ * dt, -9.0f, 9.0f);
    if (dir != 0) {
        // Facing is the sign of the x scale, as everywhere in the game.
        Vec3 s = t.localScale();
        // Only the sign changes: a scale of -1.5 becomes 1.5 when walking right.
        s.x = std::fabs(s.x) * (dir < 0 ? -1 : 1);
        t.setLocalScale(s);
    }
    p.y = groundY_;
    if (hopTime_ >= 0) {
        hopTime_ += dt;
        constexpr float kHop = 0.6f;
        // Half a sine wave: 0.3 s in, the hero is 2.2 above the ground, and at 0.6 s it is back.
        // The min stops a long frame from pushing the sine below zero and the hero under the
        // ground.
        p.y += 2.2f * std::sin(std::min(hopTime_ / kHop, 1.0f) * 3.14159f);
        if (hopTime_ >= kHop) hopTime_ = -1;
    }
    t.setPosition(p);
    if (GameObject* h = hammer_.get()) {
        float angle = 0;
        if (swingTime_ >= 0) {
            swingTime_ += dt;
            // The same half wave for the hammer: -100 degrees at 0.175 s, back to 0 at 0.35 s.
            angle = -100 * std::sin(std::min(swingTime_ / 0.35f, 1.0f) * 3.14159f);
            if (swingTime_ >= 0.35f) swingTime_ = -1;
        }
        h->transform().setLocalEulerZ(angle);
    }
}

// Exposes the scene references and the speed by name; the ground height and the timers are runtime
// state and stay out.
void DemoController::visitFields(FieldVisitor& v) {
    v.field("hero", hero_);
    v.field("hammer", hammer_);
    v.field("clock", clock_);
    v.field("left", left_);
    v.field("right", right_);
    v.field("jump", jump_);
    v.field("hammerButton", hammerButton_);
    v.field("startButton", startButton_);
    v.field("nameField", nameField_);
    v.field("notice", notice_);
    v.field("noticeText", noticeText_);
    v.field("sound", sound_);
    v.field("speed", speed_);
}

}  // namespace hh
