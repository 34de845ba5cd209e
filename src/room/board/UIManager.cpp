/*
 * Records which UIManager is the current one and hands the board's fields to a FieldVisitor. The
 * record lives in a service of the World, not in a global, so each World has its own. awake enters
 * the controller there, Instance reads it, and onDestroy withdraws it. Callers therefore have to
 * expect null before a controller has woken and after it is destroyed.
 */
#include "UIManager.h"

namespace hh {
namespace {

// The World's pointer to its current level controller; a new level's controller replaces it.
class CurrentLevelController : public WorldService {
  public:
    explicit CurrentLevelController(World&) {}
    Ref<UIManager> current;
};

}  // namespace

// Only looks for the holder, which may not exist yet, and gives null in that case; awake asks for
// the service in the form that yields one to write to.
UIManager* UIManager::Instance(const World& world) {
    auto* holder = world.findService<CurrentLevelController>();
    return holder ? holder->current.get() : nullptr;
}

void UIManager::awake() {
    // Written without a check, so the controller that woke last is the current one even while its
    // predecessor still exists.
    world().service<CurrentLevelController>().current = this;
}

// Withdraws the entry only while it still names this controller. If the next level's controller
// wakes before this one is destroyed, the entry already names the newcomer, and clearing it
// regardless would leave the new level with no board to find.
void UIManager::onDestroy() {
    if (auto* holder = world().findService<CurrentLevelController>();
        holder && holder->current.get() == this)
        holder->current = nullptr;
}

void UIManager::visitFields(FieldVisitor& v) {
    v.field("character", character);
    v.field("StartPoint", StartPoint);
    v.field("Gouzilength", Gouzilength);
    v.field("Multiplayer", Multiplayer);
    // The material is visited as a pair, x for friction and y for bounciness. The assignment after
    // the call brings back what a visitor wrote; for one that only reads, it restores the same two
    // numbers.
    Vec2 friction{FrictionMat.friction, FrictionMat.bounciness};
    v.field("FrictionMat", friction);
    FrictionMat = {friction.x, friction.y};
    v.field("NightMode", NightMode);
    v.field("NightModeNeedhuoba", NightModeNeedhuoba);
    v.field("JingjiMode", JingjiMode);
    v.field("SenlinZongHuo", SenlinZongHuo);
    v.field("Dilei_Level", Dilei_Level);
    v.field("boom_region", boom_region);
    v.field("fire_time", fire_time);
    v.field("FixedDeltaTime", FixedDeltaTime);
    v.field("TimeScale", TimeScale);
    v.field("TonguanOpenShipin", TonguanOpenShipin);
    v.field("shipin_ID", shipin_ID);
    v.field("MobaiDanche", MobaiDanche);

    // From here on come values that play itself changes, so what a reading visitor gets depends on
    // the moment it is run.
    v.field("RoomHasDaoju", RoomHasDaoju);
    v.field("ZiDanTime", ZiDanTime);
    v.field("CircleGou", CircleGou);
    v.field("Camera_Follow", Camera_Follow);
    v.field("My_Chat", My_Chat);
    v.field("Isaid", Isaid);
    v.field("Toy", Toy);
    v.field("roomposmanager", roomposmanager);

    // Handles to the interface. The clone controls take `dakaifenshen`, `guanbifenshen` and
    // `Switch_Button` from this group and skip a null one, so a level can do without those
    // buttons.
    v.field("Left_Button", Left_Button);
    v.field("Right_Button", Right_Button);
    v.field("Jump_Button", Jump_Button);
    v.field("Hammer_Button", Hammer_Button);
    v.field("Switch_Button", Switch_Button);
    v.field("Circle_Button", Circle_Button);
    v.field("dakaifenshen", dakaifenshen);
    v.field("guanbifenshen", guanbifenshen);
    v.field("UI_For_Scuccess", UI_For_Scuccess);
    v.field("OutOfTheCar_UI", OutOfTheCar_UI);
    v.field("EnterOfTheCar_UI", EnterOfTheCar_UI);
    v.field("ping", ping);
    v.field("bullet_background", bullet_background);
    v.field("TongguanVFX", TongguanVFX);
    v.field("Fireworks", Fireworks);
    v.field("fireworks_Audioclip", fireworks_Audioclip);
    v.field("daoluanbeiti_Notice", daoluanbeiti_Notice);
    v.field("StartGame", StartGame);
    v.field("need2players", need2players);
    v.field("MatchGoingToStart", MatchGoingToStart);
    v.field("MatchDescrption", MatchDescrption);
    v.field("Time_Count_Down", Time_Count_Down);
    v.field("resttime", resttime);
    v.field("resttime_Count", resttime_Count);
    v.field("End_Result", End_Result);
    v.field("Alive_Players", Alive_Players);
    v.field("AliveAmount", AliveAmount);
    v.field("Allplayers", Allplayers);
    v.field("roomname", roomname);
    v.field("playeramount", playeramount);
    v.field("Version", Version);
    v.field("pwdforroom", pwdforroom);
    v.field("Been_Banned", Been_Banned);
    v.field("loadsavepointornot", loadsavepointornot);
    v.field("My_Toys", My_Toys);
    v.field("ChatParent", ChatParent);
    v.field("Chat_toHide1", Chat_toHide1);
    v.field("Chat_toHide2", Chat_toHide2);
    v.field("Chat_toHide3", Chat_toHide3);
    v.field("Chat_Manager", Chat_Manager);
    v.field("Voice", Voice);
    v.field("Blackboard", Blackboard);
    v.field("Storyboard", Storyboard);
}

}  // namespace hh
