// The in-room controller's modes: how the hook aims, whether the camera follows, the zoom.
#include "character/model/PlayerController.h"
#include "platform/render/Camera.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {
namespace {

using namespace hud;

constexpr float kZoomStep = 0.5f;
constexpr float kWidestView = 50;       // zooming out stops once past this
constexpr float kNarrowestView = 0.6f;  // zooming in stops once at or below this

}  // namespace

PlayerController* UIManager::activeCharacter() const {
    PlayerController* main = FirstPlayer.get();
    PlayerController* clone = SecondPlayer.get();
    if (main && main->Is_Actived) return main;
    if (clone && clone->Is_Actived) return clone;
    return nullptr;
}

void UIManager::ChupinGou() {
    CircleGou = false;
    setShown(chupingmoshi.get(), true);
    setShown(circlegou.get(), false);
    setShown(Circle_Button.get(), false);
}

void UIManager::CircleGouzi() {
    CircleGou = true;
    setShown(chupingmoshi.get(), false);
    setShown(circlegou.get(), true);
    setShown(Circle_Button.get(), true);
}

namespace {

// Following, the camera keeps the character in view and the play buttons show; looking around,
// they give way to the view.
void setCameraFollows(UIManager& b, bool follow) {
    b.Camera_Follow = follow;
    setShown(b.gensuimoshi.get(), !follow);
    setShown(b.guanchamoshi.get(), follow);
    for (GameObject* button :
         {b.Left_Button.get(), b.Right_Button.get(), b.Jump_Button.get(), b.Hammer_Button.get()})
        setShown(button, follow);
    if (b.FirstPlayer && b.FirstPlayer->FenshenDakai) setShown(b.Switch_Button.get(), follow);
    if (b.CircleGou) setShown(b.Circle_Button.get(), follow);
}

}  // namespace

void UIManager::Guanchamoshi() {
    setCameraFollows(*this, false);
    // The aiming finger now moves the view, so the aim it held is let go as it stands.
    if (PlayerController* pc = activeCharacter(); pc && pc->AimAlready) pc->gouzishenchu();
}

void UIManager::Gensuimoshi() {
    setCameraFollows(*this, true);
}

void UIManager::ZoomOut() {
    if (Camera* cam = Camera::main(world()); cam && cam->orthographicSize() <= kWidestView)
        cam->setOrthographicSize(cam->orthographicSize() + kZoomStep);
}

void UIManager::ZoomIn() {
    if (Camera* cam = Camera::main(world()); cam && cam->orthographicSize() > kNarrowestView)
        cam->setOrthographicSize(cam->orthographicSize() - kZoomStep);
}

}  // namespace hh
