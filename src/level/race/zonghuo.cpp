/*
 * Runs the fire race from the start button to the result. The host's press sends a region number
 * to everybody; each client then opens that region, counts down through a repeating invocation and
 * runs its own match clock. The host lights the fire-raisers when the countdown reaches zero and
 * judges the box once a second, and its verdict goes to all as a second call that shows the result
 * and resets the match. The head counts travel separately, through the state stream. gamestart
 * guards the cycle: it is set when a region opens and cleared when the match ends.
 */
#include "zonghuo.h"

#include <set>

#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "level/objects/RoomState.h"
#include "level/scenery/LabelText.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// Null outside a room: fromHost then accepts the call, and the start button counts a single
// player.
net::RealtimeClient* roomClient(World& world) {
    if (!roomstate::inRoom(world)) return nullptr;
    return &world.service<RealtimeService>().client();
}

// Null for an index outside the list, so the region lists may differ in length.
GameObject* at(const std::vector<Ref<GameObject>>& list, int n) {
    if (n < 0 || n >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(n)].get();
}

}  // namespace

void zonghuo::visitFields(FieldVisitor& v) {
    v.field("gamestart", gamestart);
    v.field("Leixing", Leixing);
    v.field("Sunyi", Sunyi);
    v.field("JianCe", JianCe);
    v.field("RandomPosition", RandomPosition);
    v.field("MasterClient_Name", MasterClient_Name);
    v.field("Wait_Time", Wait_Time);
    v.field("game_originaltime", game_originaltime);
    v.field("Game_Time", Game_Time);
    v.field("alive_Players", alive_Players);
    v.field("All_players", All_players);
    v.field("jiancefire", jiancefire);
    v.field("somebodyalive", somebodyalive);
    v.field("ground", ground);
}

UIManager* zonghuo::board() const {
    return UIManager::Instance(world());
}

void zonghuo::awake() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handleWithSender(kMovetoRegion, [this](int n, const net::RpcSender& sender) {
        if (fromHost(sender)) MovetoRegion(n);
    });
    // The result arrives as free text, so it is cleaned and cut to 32 units before a label shows
    // it.
    view->handleWithSender(kWhoWin, [this](const std::string& text, const net::RpcSender& sender) {
        if (fromHost(sender)) WhoWin(labeltext::fromPeer(text));
    });
}

void zonghuo::start() {
    UIManager* b = board();
    if (b && b->StartGame) {
        // The button is looked for on the panel's first child; if either is missing, no listener
        // is added.
        Transform* first = b->StartGame->transform().child(0);
        Button* button = first ? first->gameObject().getComponent<Button>() : nullptr;
        if (button) button->onClick.addListener([this] { FangzhuStartgame(); });
    }
    // Polled every two seconds, so a change of host reaches the name label and the start panel
    // without an event.
    invokeRepeating("ShowHost", 2, 2, [this] { showHost(); });
}

// Matches are started and judged by the host alone; a call from anyone else is not obeyed.
bool zonghuo::fromHost(const net::RpcSender& sender) const {
    net::RealtimeClient* client = roomClient(world());
    if (!client) return true;
    return sender.actor == client->masterClient() || sender.actor == client->localActor();
}

// Must write in the order and width that readStream reads. Only the host's check updates these
// counts; the stream brings them to the other clients' displays.
void zonghuo::writeStream(net::StreamWriter& writer) {
    writer.write(static_cast<int32_t>(alive_Players));
    writer.write(static_cast<int32_t>(All_players));
}

void zonghuo::readStream(net::StreamReader& reader) {
    alive_Players = reader.readInt();
    All_players = reader.readInt();
}

void zonghuo::showHost() {
    net::RealtimeClient* client = roomClient(world());
    if (client) {
        const net::PlayerInfo* host = client->player(client->masterClient());
        labeltext::set(MasterClient_Name.get(), labeltext::fromPeer(host ? host->nickname : ""));
    }
    if (UIManager* b = board())
        labeltext::show(b->StartGame.get(), !gamestart && roomstate::isMasterClient(world()));
}

void zonghuo::FangzhuStartgame() {
    // The panel hides only at the next display tick: a second press meanwhile starts nothing.
    if (!roomstate::isMasterClient(world()) || gamestart) return;
    net::RealtimeClient* client = roomClient(world());
    size_t players = client ? client->players().size() : 1;
    if (players < 2) {
        UIManager* b = board();
        GameObject* notice = b ? b->need2players.get() : nullptr;
        labeltext::show(notice, true);
        // The board is looked up again after the two seconds instead of being captured, as it may
        // be gone by then.
        startSequence().wait(2).then([this] {
            if (UIManager* b = board()) labeltext::show(b->need2players.get(), false);
        });
        return;
    }
    // Drawn once and sent to all; a draw on each client would open different regions.
    int region = world().random().range(0, kRegions);
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->send(kMovetoRegion, net::RpcTarget::All, region);
}

void zonghuo::MovetoRegion(int n) {
    // A region the level does not have cannot be played; a match runs one at a time, or two
    // countdowns would step the same clock and the second start's teleporter would stay open.
    if (n < 0 || n >= kRegions || !at(JianCe, n) || gamestart) return;
    // Set when the call arrives and not at the button, so every client holds the guard and not
    // just the host.
    gamestart = true;
    Leixing = n;
    if (UIManager* b = board()) labeltext::show(b->StartGame.get(), false);
    labeltext::show(at(RandomPosition, n), true);
    labeltext::show(at(Sunyi, n), true);
    // Three seconds end before the countdown does: the raisers are lit at its fifth tick, two
    // seconds after this object is hidden.
    startSequence().wait(3).then([this, n] {
        labeltext::show(at(Sunyi, n), false);
        stopAllSequences();
    });
    if (UIManager* b = board()) {
        labeltext::set(b->MatchGoingToStart.get(), "比赛即将开始");
        labeltext::show(b->MatchGoingToStart.get(), true);
        labeltext::show(b->MatchDescrption.get(), true);
        labeltext::show(b->Time_Count_Down.get(), true);
    }
    invokeRepeating("StartCountdown", 1, 1, [this] { startCountdown(); });
}

// With Wait_Time at 5, ticks one to four show 4, 3, 2 and 1. Tick five reaches 0 and announces the
// start; tick six, at -1, swaps in the match clock and puts the counter back to 5 for the next
// match.
void zonghuo::startCountdown() {
    UIManager* b = board();
    --Wait_Time;
    if (Wait_Time >= 1) {
        if (b) labeltext::set(b->Time_Count_Down.get(), std::to_string(Wait_Time));
    } else if (Wait_Time == 0) {
        if (b) {
            labeltext::set(b->MatchGoingToStart.get(), "比赛开始！");
            labeltext::show(b->MatchDescrption.get(), false);
            labeltext::show(b->Time_Count_Down.get(), false);
        }
        if (roomstate::isMasterClient(world())) lightFireRaisers();
        // Scheduled on every client although winnerCheck returns at once on all but the host, so
        // that a new host goes on judging. The delay of two seconds lets the next countdown tick
        // refill Game_Time first; a 0 left from the last match would count as time up.
        invokeRepeating("Jiance", 2, 1, [this] { winnerCheck(); });
    } else {
        if (b) {
            labeltext::show(b->MatchGoingToStart.get(), false);
            labeltext::show(b->resttime.get(), true);
        }
        Wait_Time = 5;
        cancelInvoke("StartCountdown");
        // The configured length is copied for each match, as matchClock uses up the copy.
        Game_Time = game_originaltime;
        invokeRepeating("MatchClock", 1, 1, [this] { matchClock(); });
    }
}

std::vector<PlayerController*> zonghuo::charactersInRegion(int n) const {
    std::vector<PlayerController*> found;
    GameObject* box = at(JianCe, n);
    if (!box) return found;
    // The region object's own local scale serves as the box size; a parent's scale is not counted
    // in.
    Vec3 scale = box->transform().localScale();
    // One character can have several colliders in the box. The set drops the repeats, while the
    // vector keeps the order, which judge needs for its rule on the last one found.
    std::set<PlayerController*> seen;
    for (Collider2D* c : PhysicsWorld::of(world()).overlapBoxAll(box->transform().position().xy(),
                                                                 {scale.x, scale.y}, 0,
                                                                 static_cast<LayerMask>(ground))) {
        PlayerController* pc = c->gameObject().getComponentInParent<PlayerController>();
        if (pc && seen.insert(pc).second) found.push_back(pc);
    }
    return found;
}

// Draws without replacement, so nobody is lit twice: with 9 in the box, three are drawn, from 9,
// then 8, then 7.
void zonghuo::lightFireRaisers() {
    std::vector<PlayerController*> pool = charactersInRegion(Leixing);
    int count = racerules::fireRaiserCount(static_cast<int>(pool.size()));
    for (int i = 0; i < count && !pool.empty(); ++i) {
        size_t pick = static_cast<size_t>(world().random().range(0, static_cast<int>(pool.size())));
        PlayerController* raiser = pool[pick];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        // The time and colour changes have their counterparts in endMatch, which each client calls
        // for its board's FirstPlayer.
        raiser->Change_My_Fire_Time();
        raiser->Change_My_Fire_Color();
        raiser->Be_On_Fire();
    }
}

void zonghuo::matchClock() {
    UIManager* b = board();
    --Game_Time;
    if (b) {
        labeltext::set(b->AliveAmount.get(), std::to_string(alive_Players));
        labeltext::set(b->Allplayers.get(), "/" + std::to_string(All_players));
    }
    // The clock stops itself at zero while the checks go on until a verdict; Game_Time stays at 0,
    // which judge takes as time up.
    if (Game_Time <= 0) {
        if (b) labeltext::show(b->resttime.get(), false);
        cancelInvoke("MatchClock");
    } else if (b) {
        labeltext::set(b->resttime_Count.get(), std::to_string(Game_Time));
    }
}

void zonghuo::winnerCheck() {
    if (!roomstate::isMasterClient(world())) return;
    jiancefire = true;
    std::vector<racerules::Found> found;
    for (PlayerController* pc : charactersInRegion(Leixing)) {
        // A character that is not burning and neither Alive nor Dead would set neither flag; it
        // would still count toward the total and so hold off an early win for the escapers.
        bool burning = pc->On_Fire;
        found.push_back({!burning && pc->My_Character == Player_Status::Alive,
                         burning || pc->My_Character == Player_Status::Dead});
    }
    racerules::Check check = racerules::judge(found, Game_Time);
    alive_Players = check.alive;
    All_players = check.all;
    somebodyalive = check.alive > 0;
    jiancefire = false;
    const char* result = nullptr;
    if (check.outcome == racerules::Outcome::Escapers) result = kEscapersWin;
    if (check.outcome == racerules::Outcome::FireRaisers) result = kFireRaisersWin;
    // With the time up and too few left in the box nobody could ever be judged, and the room
    // would never see the start panel again.
    if (check.all < 2 && Game_Time <= 0) result = kNoContest;
    if (!result) return;
    // Cancelled before sending, so the next tick does not send a second verdict while this one is
    // under way.
    cancelInvoke("Jiance");
    send(result);
}

void zonghuo::send(const std::string& text) {
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->send(kWhoWin, net::RpcTarget::All, text);
}

void zonghuo::WhoWin(const std::string& text) {
    UIManager* b = board();
    if (b) {
        labeltext::set(b->End_Result.get(), text);
        labeltext::show(b->End_Result.get(), true);
        labeltext::show(b->resttime.get(), false);
    }
    // A win with time left arrives while this client's clock is still ticking.
    cancelInvoke("MatchClock");
    // The result ends the judging everywhere: a host that takes over later has no match left.
    cancelInvoke("Jiance");
    // An invocation, not a sequence: a client whose clock lags may see the result before its
    // teleporter closes, and closing it stops the controller's sequences.
    cancelInvoke("EndMatch");
    invoke("EndMatch", kResultSeconds, [this] { endMatch(); });
}

void zonghuo::endMatch() {
    UIManager* b = board();
    if (b) labeltext::show(b->End_Result.get(), false);
    PlayerController* me = b ? b->FirstPlayer.get() : nullptr;
    if (me) {
        me->Change_My_Fire_Time_Back();
        me->Change_My_Fire_Color_Back();
    }
    // Cleared only after the result has been shown, so a start pressed during those five seconds
    // is refused.
    gamestart = false;
    if (b) b->Reborned();
    // Each client sends the recovery for its own FirstPlayer only, but to everybody.
    if (me)
        if (auto* view = me->gameObject().getComponent<NetworkView>())
            view->send(CharacterCalls::RecoverFromDeath, net::RpcTarget::All);
    stopAllSequences();
}

}  // namespace hh
