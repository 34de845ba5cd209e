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

void UIManager::Guanchamoshi() {
    Camera_Follow = false;
    setShown(gensuimoshi.get(), true);
    setShown(guanchamoshi.get(), false);
    for (GameObject* b :
         {Left_Button.get(), Right_Button.get(), Jump_Button.get(), Hammer_Button.get()})
        setShown(b, false);
    if (FirstPlayer && FirstPlayer->FenshenDakai) setShown(Switch_Button.get(), false);
    if (CircleGou) setShown(Circle_Button.get(), false);
    // The aiming finger now moves the view, so the aim it held is let go as it stands.
    if (PlayerController* pc = activeCharacter(); pc && pc->AimAlready) pc->gouzishenchu();
}

void UIManager::Gensuimoshi() {
    Camera_Follow = true;
    setShown(gensuimoshi.get(), false);
    setShown(guanchamoshi.get(), true);
    for (GameObject* b :
         {Left_Button.get(), Right_Button.get(), Jump_Button.get(), Hammer_Button.get()})
        setShown(b, true);
    if (FirstPlayer && FirstPlayer->FenshenDakai) setShown(Switch_Button.get(), true);
    if (CircleGou) setShown(Circle_Button.get(), true);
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
