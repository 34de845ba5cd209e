// Respawn at the level's start, on the player's request: whatever holds the steered character
// (a merge, a creature, fire, ice, a shock, the finish) lets go, and it stands at the start
// again with a fresh clock.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/World.h"
#include "room/board/Time_Caculate.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {

using hud::setShown;

void UIManager::Reborned() {
    PlayerController* main = FirstPlayer.get();
    PlayerController* pc = activeCharacter();
    GameObject* start = StartPoint.get();
    if (!pc || !start) return;
    bool isMain = pc == main;
    CharacterPlatform& p = pc->platform();

    if (pc->hetizhong) pc->clearrela();
    if (pc->dogdeid >= 0) pc->Leavedog();
    if (pc->On_Fire) pc->Be_Off_Fire();
    if (pc->My_Character == Player_Status::Ice) {
        pc->stopAllSequences();
        p.call<CharacterCalls::IceOffforallRPC>(net::RpcTarget::All);
    } else if (pc->My_Character == Player_Status::Elec) {
        pc->stopAllSequences();
        pc->ElectriOff();
    }
    if (isMain && p.bodyType() != BodyType::Dynamic) p.setBodyType(BodyType::Dynamic);
    if (pc->Out_Game) {
        setShown(Left_Button.get(), true);
        setShown(Right_Button.get(), true);
        setShown(UI_For_Scuccess.get(), false);
        p.setGravityScale(4);
        pc->Out_Game = false;
    }
    pc->HitRespawn = start;
    CharacterStatus::teleport(*pc, start->transform().position().xy());
    if (isMain) {
        if (Time_Caculate* clock = Time_Caculate::Instance(world())) {
            clock->hasarrived = false;
            clock->hour = clock->minute = clock->second = 0;
        }
        pc->characterarrived = false;
    }
    pc->chongsheng = true;
    pc->chongshengchongzhi();
    pc->hookRelease();
    pc->setStatus(Player_Status::Alive);
    if (!CharacterLook::hasColor(pc->my_sprite.get(), CharacterColors::kNormal))
        pc->tintCharacter(CharacterColors::kNormal);
}

}  // namespace hh
