// Zones of the level's course: respawn points with saved progress, the finish line, candy,
// toys, the tutorial's prompts, notice boards and the voting sign.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/zones/ZoneReactions.h"
#include "platform/anim/Animation.h"
#include "platform/core/TextFormat.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/UiText.h"
#include "room/board/Time_Caculate.h"
#include "room/board/UIManager.h"

namespace hh::zones {

using namespace CharacterLook;

namespace {

// A missing object or one without a UiText reads as empty text, so callers can pass board fields
// without testing them.
std::string textOf(GameObject* object) {
    auto* text = object ? object->getComponent<UiText>() : nullptr;
    return text ? text->text() : std::string();
}

void setText(GameObject* object, const std::string& value) {
    if (auto* text = object ? object->getComponent<UiText>() : nullptr) text->setText(value);
}

const std::string& sceneName(PlayerController& pc) {
    return pc.world().scenes().activeName();
}

// Stores the respawn position and elapsed time under the scene's name plus "Save" and "Time".
// finishLine deletes these same two keys, so the suffixes must match there.
void saveProgress(PlayerController& pc, GameObject& respawn) {
    UIManager* board = pc.UIManager.get();
    Time_Caculate* clock = Time_Caculate::Instance(pc.world());
    // The hasarrived test matters after the finish: touching a respawn point then would bring back
    // the progress that finishLine has just deleted. A level without a clock still saves, with a
    // zero time.
    if (!pc.IsBenti || !board || (clock && clock->hasarrived) || board->JingjiMode) return;
    Vec3 at = respawn.transform().position();
    GameObject* start = board->StartPoint.get();
    // The start point is not worth saving. The limit is on the squared distance, so 1e-10 means
    // closer than 0.00001 units.
    if (start && (start->transform().position() - at).sqrMagnitude() < 1e-10f) return;
    Preferences& prefs = pc.world().prefs();
    const std::string& scene = sceneName(pc);
    prefs.setString(scene + "Save", formatVectorText(at));
    // Hour, minute and second travel as x, y and z of one vector, so 0:12:34 is written as (0, 12,
    // 34).
    Vec3 time = clock ? Vec3{static_cast<float>(clock->hour), static_cast<float>(clock->minute),
                             static_cast<float>(clock->second)}
                      : Vec3{};
    prefs.setString(scene + "Time", formatVectorText(time));
}

// Gives an empty name when there is no configured network service, so the finish can be announced
// without a separate offline path.
std::string roomName(PlayerController& pc) {
    auto* s = pc.world().findService<RealtimeService>();
    return s && s->configured() ? s->client().roomName() : std::string();
}

void celebrate(PlayerController& pc, UIManager& board) {
    if (GameObject* fireworks = board.Fireworks.get()) {
        if (auto* clip = fireworks->getComponent<Animation>()) {
            // Rewinding first makes the clip start from its beginning, even if an earlier run
            // stopped partway.
            clip->rewind("finish_Fire");
            clip->play("finish_Fire");
        }
    }
    pc.platform().playOneShot(board.fireworks_Audioclip);
}

void recordBestTime(PlayerController& pc, Time_Caculate& clock) {
    Preferences& prefs = pc.world().prefs();
    const std::string& scene = sceneName(pc);
    // A lower score is better, and an equal one keeps the old record. With 95 stored, 95 and 120
    // return here while 80 goes on. The key is the bare scene name, apart from the two progress
    // keys.
    if (prefs.hasKey(scene) && prefs.getInt(scene) <= clock.Score) return;
    prefs.setInt(scene, clock.Score);
    // The record is copied from the running clock's labels, not computed from Score, so these
    // labels must still show the finishing time when this runs.
    setText(clock.BestHour.get(), textOf(clock.Hour.get()) + ":");
    setText(clock.BestMinute.get(), textOf(clock.Minute.get()) + ":");
    setText(clock.BestSecond.get(), textOf(clock.Second.get()));
    pc.My_Score_In_This_Level = clock.Score;
    // This copy has just set its own field, so the call goes to the others only; buffering
    // delivers it to players who join later.
    pc.platform().call<CharacterCalls::My_Score>(net::RpcTarget::OthersBuffered, clock.Score);
    GameObject* best = clock.BestHour.get();
    // Moves the label only if it has an anchored position and isn't already at (56, 0).
    if (auto at = pc.platform().anchoredPosition(best); at && !(*at == Vec2{56, 0}))
        pc.platform().setAnchoredPosition(best, {56, 0});
}

void showIfActive(PlayerController& pc, GameObject* widget) {
    if (pc.Is_Actived) show(widget);
}

void hideIfActive(PlayerController& pc, GameObject* widget) {
    if (pc.Is_Actived) hide(widget);
}

GameObject* toyButton(PlayerController& pc) {
    return pc.UIManager ? pc.UIManager->My_Toys.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- respawn points

void respawnEnter(PlayerController& pc, Collider2D& zone) {
    // The pointer follows any respawn point touched, even where saveProgress declines to write, as
    // at the start point.
    pc.HitRespawn = &zone.gameObject();
    saveProgress(pc, zone.gameObject());
}

// Points back at this zone if another one has replaced it in the meantime. Progress is saved on
// entering only, which spares the preferences a write per stay.
void respawnStay(PlayerController& pc, Collider2D& zone) {
    if (pc.HitRespawn.get() != &zone.gameObject()) pc.HitRespawn = &zone.gameObject();
}

// ---------------------------------------------------------------- the finish

void finishLine(PlayerController& pc, Collider2D&) {
    if (!pc.IsBenti) return;
    Time_Caculate* clock = Time_Caculate::Instance(pc.world());
    UIManager* board = pc.UIManager.get();
    // Without a clock or a board there is no time to record and nothing to celebrate, but the
    // character still counts as arrived.
    if (!clock || !board) {
        pc.world().log().warning("finish line reached in a level without a clock");
        pc.characterarrived = true;
        return;
    }
    // The clock remembers the arrival, so crossing the line again doesn't repeat the fireworks,
    // the record or the chat message.
    if (clock->hasarrived) return;
    clock->hasarrived = true;
    pc.characterarrived = true;
    if (board->TonguanOpenShipin)
        pc.platform().call<CharacterCalls::OpenShipin>(net::RpcTarget::AllBuffered);
    celebrate(pc, *board);

    Preferences& prefs = pc.world().prefs();
    const std::string& scene = sceneName(pc);
    // A finished level has nothing to resume. hasarrived is already set above, so saveProgress
    // can't write these keys again afterwards.
    prefs.deleteKey(scene + "Save");
    prefs.deleteKey(scene + "Time");
    recordBestTime(pc, *clock);

    pc.announceInRoomChat(roomName(pc), "完成了本关卡，用时" + textOf(clock->Hour.get()) + "小时" +
                                            textOf(clock->Minute.get()) + "分钟" +
                                            textOf(clock->Second.get()) + "秒");
}

void outGame(PlayerController& pc, Collider2D&) {
    pc.Out_Game = true;
}

// ---------------------------------------------------------------- candy and toys

void candy(PlayerController& pc, Collider2D& zone) {
    UIManager* board = pc.UIManager.get();
    GameObject* effect = board ? board->TongguanVFX.get() : nullptr;
    GameObject& sweet = zone.gameObject();
    // activeSelf guards against a second contact report for a candy that is already hidden.
    // Without the effect template the candy stays in place and is not collected.
    if (!effect || !sweet.activeSelf()) return;
    hide(&sweet);
    pc.tangguo_arrived = &sweet;
    if (GameObject* copy = pc.world().templates().clone(*effect)) show(copy);
    // Tangguoagain: the candy is back a little later for the next player.
    pc.startSequence().wait(3).then([&pc] { show(pc.tangguo_arrived.get()); });
}

void toysEnter(PlayerController& pc, Collider2D&) {
    showIfActive(pc, toyButton(pc));
}

// Repeats the showing so that a character which becomes active while already inside the zone still
// gets its button.
void toysStay(PlayerController& pc, Collider2D&) {
    showIfActive(pc, toyButton(pc));
}

void toysExit(PlayerController& pc, Collider2D&) {
    hideIfActive(pc, toyButton(pc));
}

void toyReturnStay(PlayerController& pc, Collider2D&) {
    hideIfActive(pc, toyButton(pc));
}

// ---------------------------------------------------------------- tutorial and signs

void tutorialMove(PlayerController& pc, Collider2D&) {
    // The tutorial reactions only turn their widgets on. Leaving the zone doesn't take them away,
    // and a level without a board skips them.
    if (!pc.UIManager) return;
    show(pc.UIManager->Left_Button.get());
    show(pc.UIManager->Right_Button.get());
}

void tutorialJump(PlayerController& pc, Collider2D&) {
    if (pc.UIManager) show(pc.UIManager->Jump_Button.get());
}

void tutorialHook(PlayerController& pc, Collider2D&) {
    if (pc.UIManager) show(pc.UIManager->Circle_Button.get());
}

void tutorialHammer(PlayerController& pc, Collider2D&) {
    if (pc.UIManager) show(pc.UIManager->Hammer_Button.get());
}

void tutorialBlackboard(PlayerController& pc, Collider2D&) {
    if (pc.UIManager) show(pc.UIManager->Blackboard.get());
}

void noticeBoard(PlayerController& pc, Collider2D&) {
    if (pc.UIManager) show(pc.UIManager->Storyboard.get());
}

void vote(PlayerController& pc, Collider2D& zone) {
    // Hiding the sign first takes its zone out of play, so the page isn't opened again by the same
    // sign.
    hide(&zone.gameObject());
    pc.openVotePage();
}

}  // namespace hh::zones
