// The hammer lamp of night levels and the slow motion of the local player's pair.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/World.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;
using namespace CharacterStatus;

namespace {

// Seconds per fixed step at normal speed, 50 steps to the second. Both Out_My_Zidan and
// endSlowMotion put it back together with a time scale of 1.
constexpr float kNormalStep = 0.02f;
// A quarter of the normal step, shared by both slow motions, whether the time scale is 0.1 or 0.3.
constexpr float kSlowStep = 0.005f;

}  // namespace

// ---------------------------------------------------------------- lamp

void PlayerController::Turnonlight() {
    if (!lampLevel(*this) || !platform_->isMine()) return;
    // The call is buffered, so it is sent only when the lamp is really off; otherwise each repeat
    // would add another call to the buffer.
    if (GameObject* lamp = hammerLamp(*this); lamp && !lamp->activeSelf())
        platform_->call<CharacterCalls::ShowFlash>(net::RpcTarget::AllBuffered);
}

void PlayerController::Turnofflight() {
    if (!lampLevel(*this) || !platform_->isMine()) return;
    if (shown(hammerLamp(*this)))
        platform_->call<CharacterCalls::HideFlash>(net::RpcTarget::AllBuffered);
}

// The ownership test is repeated here, although Turnofflight makes it too, so that other copies
// don't start the sequence. Turnonlight tests everything again after the 4 s, so a lamp that has
// come back on meanwhile causes no second call.
void PlayerController::Turnofflightbyrain() {
    if (!lampLevel(*this) || !platform_->isMine()) return;
    Turnofflight();
    // FlashbyRainstartagain: the lamp comes back once the shower has passed.
    startSequence().wait(4).then([this] { Turnonlight(); });
}

void PlayerController::ShowFlash() {
    show(hammerLamp(*this));
}

void PlayerController::HideFlash() {
    hide(hammerLamp(*this));
}

// ---------------------------------------------------------------- slow motion of the pair

namespace {

// The flag is kept twice, on the board for the pair and on the character itself. Without a board
// only the time scale, the fixed step and the character's own flag change.
void pairSlowMotion(PlayerController& pc, float timeScale) {
    setGlobalSlowMotion(pc.world(), timeScale, kSlowStep);
    UIManager* board = pc.UIManager.get();
    if (board) {
        show(board->bullet_background.get());
        setFootClipSpeed(board->FirstPlayer.get(), 0);
        setFootClipSpeed(board->SecondPlayer.get(), 0);
        board->ZiDanTime = true;
    }
    pc.Zidan_Time = true;
}

}  // namespace

void PlayerController::My_Zidan() {
    pairSlowMotion(*this, 0.1f);
}

void PlayerController::My_Zidan2() {
    pairSlowMotion(*this, 0.3f);
}

void PlayerController::Out_My_Zidan() {
    setGlobalSlowMotion(world(), 1, kNormalStep);
    if (hh::UIManager* board = UIManager.get()) {
        hide(board->bullet_background.get());
        setFootClipSpeed(board->FirstPlayer.get(), 1);
        setFootClipSpeed(board->SecondPlayer.get(), 1);
        board->ZiDanTime = false;
    }
    Zidan_Time = false;
}

// Unlike Out_My_Zidan, this restarts the foot clips of this character alone, and it does so even
// when there is no board.
void PlayerController::endSlowMotion() {
    setGlobalSlowMotion(world(), 1, kNormalStep);
    if (hh::UIManager* board = UIManager.get()) {
        hide(board->bullet_background.get());
        board->ZiDanTime = false;
    }
    setFootClipSpeed(this, 1);
    Zidan_Time = false;
}

}  // namespace hh
