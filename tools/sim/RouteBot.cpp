#include "RouteBot.h"

#include <cmath>

#include "FieldAccess.h"
#include "RecordedRun.h"
#include "character/model/PlayerController.h"

namespace hh::sim {
namespace {

using nlohmann::json;

constexpr int kSecondJumpDelay = 12;  // steps from a jump to the air jump, near its top
constexpr int kStuckSteps = 10;
constexpr int kBackOffSteps = 8;
constexpr float kStuckSpeed = 0.3f;
constexpr float kTogetherSlack = 3;  // how far behind the others may wait at a meeting point
constexpr int kAfterFinishSteps = 60;
constexpr float kRespawnJump = 3;  // a step back this far is a respawn, not a stumble
constexpr float kAimRadius = 120;  // pixels from the pad's centre where a finger aims
constexpr int kPadFinger = 0, kButtonFinger = 1;
constexpr int kCloneSettle = 10;   // steps for the clone to come out, or the switch to land
constexpr int kPlateSettle = 30;   // steps for a gate to rise once its plate is pressed
constexpr float kHopReach = 1.4f;  // a standing character this close ahead is hopped over
constexpr int kHopEvery = 40;

struct Bot {
    std::vector<const json*> steps;  // this player's part of the route
    size_t next = 0;                 // the route step it works on
    int phase = 0;                   // progress inside a step of several actions
    int waitUntil = -1;
    size_t pressed = 0;  // of a stop's "presses"
    bool walking = false, waiting = false, done = false;
    int stuck = 0;
    int airJumpAt = -1;
    int hoppedAt = -100;
    int resumeAt = -1;  // after backing off a wall: walk again and jump at this step
    float lastX = 0;
    std::vector<std::pair<int, ScenarioInput>> releases;  // step, input that ends a press
};

// Where along the course a route step happens.
float placeOf(const json& step) {
    for (const char* k : {"jumpAt", "at", "together", "walk", "hook", "stopAt", "clone", "flyFrom"})
        if (step.contains(k)) return step[k].get<float>();
    return 0;
}

ScenarioInput key(int step, int player, const std::string& name, bool down) {
    ScenarioInput in;
    in.step = step;
    in.player = player;
    in.kind = ScenarioInput::Kind::Key;
    in.name = name;
    in.phase = down ? "down" : "up";
    return in;
}

ScenarioInput touch(int step, int player, int finger, const char* phase, float x, float y) {
    ScenarioInput in;
    in.step = step;
    in.player = player;
    in.kind = ScenarioInput::Kind::Touch;
    in.finger = finger;
    in.phase = phase;
    in.x = x;
    in.y = y;
    return in;
}

std::pair<float, float> pointOf(const json& route, const char* name, float x, float y) {
    if (route.contains(name) && route[name].is_array() && route[name].size() == 2)
        return {route[name][0].get<float>(), route[name][1].get<float>()};
    return {x, y};
}

}  // namespace

bool playRoute(const json& route, const std::filesystem::path& contentDir,
               const std::filesystem::path& prefix, int stepLimit, RouteRun& result,
               std::string& error, const std::function<void(const std::string&)>& trace) {
    if (!route.is_object() || !route.contains("level") || !route["level"].is_string() ||
        !route.contains("steps") || !route["steps"].is_array())
        return error = "a route names its \"level\" and lists its \"steps\"", false;
    Scenario scenario;
    scenario.scene = route["level"].get<std::string>();
    scenario.players = route.value("players", 2);
    scenario.seed = route.value("seed", 1);
    scenario.steps = stepLimit;
    auto [padX, padY] = pointOf(route, "pad", 1620, 480);
    auto [cloneX, cloneY] = pointOf(route, "cloneButton", 270, 430);

    RecordedRun run(scenario, contentDir, prefix);
    if (!run.start(error)) return false;
    SimSession& s = run.session();
    std::vector<Bot> bots(static_cast<size_t>(s.playerCount()));
    for (int p = 0; p < s.playerCount(); ++p)
        for (const json& step : route["steps"])
            if (!step.contains("player") || step["player"].get<int>() == p)
                bots[static_cast<size_t>(p)].steps.push_back(&step);
    std::vector<json> notes;
    auto xOf = [&](int p) {
        PlayerController* pc = s.activeCharacter(p);
        return pc ? pc->gameObject().transform().position().x : 0.0f;
    };
    auto arrived = [&](int p) {
        PlayerController* main = s.character(p, p, true);
        return main && main->characterarrived;
    };
    // A route's "until": [player, x] waits for that player (or "all" the others) to get there.
    auto reached = [&](const json& until, int self) {
        if (!until.is_array() || until.size() != 2) return true;
        float at = until[1].get<float>();
        for (int o = 0; o < s.playerCount(); ++o) {
            bool asked = until[0].is_string() ? o != self : until[0].get<int>() == o;
            if (asked && !arrived(o) && xOf(o) < at) return false;
        }
        return true;
    };
    int finishedAt = -1;
    for (int t = 1; t <= stepLimit; ++t) {
        for (int p = 0; p < s.playerCount(); ++p) {
            Bot& b = bots[static_cast<size_t>(p)];
            auto press = [&](const std::string& name, int hold) {
                run.apply(key(t, p, name, true), notes);
                b.releases.emplace_back(t + hold, key(t + hold, p, name, false));
            };
            // A tap of one finger: down now, lifted on the next step.
            auto tap = [&](int finger, float x, float y) {
                run.apply(touch(t, p, finger, "began", x, y), notes);
                b.releases.emplace_back(t + 1, touch(t + 1, p, finger, "ended", x, y));
            };
            auto aimAndFire = [&](const json& dir) {
                float dx = dir[0].get<float>(), dy = dir[1].get<float>();
                float len = std::sqrt(dx * dx + dy * dy);
                if (len <= 0) return;
                // Whole pixels, as a screen reports them and the recorder writes them down.
                tap(kPadFinger, std::round(padX + dx / len * kAimRadius),
                    std::round(padY + dy / len * kAimRadius));
            };
            for (auto it = b.releases.begin(); it != b.releases.end();) {
                if (it->first > t) {
                    ++it;
                    continue;
                }
                ScenarioInput in = it->second;
                in.step = t;
                run.apply(in, notes);
                it = b.releases.erase(it);
            }
            if (b.airJumpAt == t) press("Space", 1);
            PlayerController* pc = s.activeCharacter(p);
            if (!pc) continue;
            float x = xOf(p);
            const json* current = b.next < b.steps.size() ? b.steps[b.next] : nullptr;
            // While the clone is out the player steers it from the checkpoint behind.
            bool steeringClone = current && current->contains("clone") && b.phase > 0;
            // Back at a checkpoint after a fall: the route from there on is still ahead.
            if (!steeringClone && x < b.lastX - kRespawnJump) {
                b.next = 0;
                b.phase = 0;
                while (b.next < b.steps.size() && placeOf(*b.steps[b.next]) < x) ++b.next;
                current = b.next < b.steps.size() ? b.steps[b.next] : nullptr;
            }
            if (!steeringClone) b.lastX = x;
            json state = readFields(pc->gameObject(), {"velocity"});
            float vx = state["velocity"].is_array() ? state["velocity"][0].get<float>() : 0;
            // Waiting holds only while at the meeting point: pushed back from it, walk up again.
            b.waiting = false;
            bool wantWalk = !b.done && t >= b.resumeAt;
            if (t == b.resumeAt) {
                press("Space", 1);
                b.airJumpAt = t + kSecondJumpDelay;
            }
            auto finishStep = [&] {
                ++b.next;
                b.phase = 0;
                b.waitUntil = -1;
                b.pressed = 0;
            };
            float vy = state["velocity"].is_array() ? state["velocity"][1].get<float>() : 0;
            if (current) {
                const json& step = *current;
                if (step.contains("jumpAt") && x >= step["jumpAt"].get<float>()) {
                    press("Space", 1);
                    if (step.value("double", false)) b.airJumpAt = t + kSecondJumpDelay;
                    finishStep();
                } else if (step.contains("at") && x >= step["at"].get<float>()) {
                    press(step.value("key", "J"), step.value("hold", 1));
                    finishStep();
                } else if (step.contains("together") && x >= step["together"].get<float>()) {
                    float meet = step["together"].get<float>();
                    b.waiting = false;
                    for (int o = 0; o < s.playerCount(); ++o)
                        if (!arrived(o) && xOf(o) < meet - kTogetherSlack) b.waiting = true;
                    wantWalk = !b.waiting;
                    if (!b.waiting) finishStep();
                } else if (step.contains("walk") && x >= step["walk"].get<float>()) {
                    finishStep();
                } else if (step.contains("hook")) {
                    // Leap from the edge, hook the beam near the top of the leap (aiming at the
                    // spot the route names, as a player aims at what they see), swing across,
                    // jump while still hooked and let go with a shot down at the ground.
                    Vec3 me = pc->gameObject().transform().position();
                    auto fireAtTarget = [&] {
                        const json& to = step["target"];
                        aimAndFire(
                            json::array({to[0].get<float>() - me.x, to[1].get<float>() - me.y}));
                    };
                    if (b.phase == 0 && x >= step["hook"].get<float>()) {
                        press("Space", 1);
                        b.phase = 1;
                        b.waitUntil = t + 4;
                    } else if (b.phase == 1 && t >= b.waitUntil && vy < 2) {
                        fireAtTarget();
                        b.phase = 2;
                    } else if (b.phase == 2 && x >= step["release"].get<float>() && vx > 0) {
                        // A jump while hooked is a full one: it carries over the far edge.
                        press("Space", 1);
                        b.phase = 3;
                        b.waitUntil = t + 3;
                    } else if (b.phase == 3 && t >= b.waitUntil) {
                        aimAndFire(json::array({1, -1}));
                        finishStep();
                    }
                } else if (step.contains("stopAt") && x >= step["stopAt"].get<float>()) {
                    // Stand until the others are where the route says, then press the keys
                    // it lists one after another ([key, steps held]).
                    wantWalk = false;
                    // The others must still be there when the wait is over (a hop over a
                    // player passes the mark in the air).
                    bool there = reached(step.value("until", json()), p);
                    if (!there && b.pressed == 0) b.waitUntil = -1;
                    if (b.waitUntil < 0 && there) b.waitUntil = t + step.value("wait", 0);
                    const json presses = step.value("presses", json::array());
                    if (b.waitUntil >= 0 && t >= b.waitUntil && b.pressed < presses.size()) {
                        const json& k = presses[b.pressed++];
                        int hold = k[1].get<int>();
                        press(k[0].get<std::string>(), hold);
                        b.waitUntil = t + hold + kCloneSettle;
                    } else if (b.waitUntil >= 0 && t >= b.waitUntil) {
                        finishStep();
                    }
                } else if (step.contains("flyFrom") &&
                           (b.phase > 0 || x >= step["flyFrom"].get<float>())) {
                    // Stand where the other's hammer reaches; once flung, steer on and jump
                    // again near the top of the flight.
                    if (b.phase == 0) {
                        wantWalk = false;
                        if (vy > 4) b.phase = 1;
                    } else if (b.phase == 1 && vy < 1) {
                        press("Space", 1);
                        b.phase = 2;
                    }
                    if (x >= step["over"].get<float>()) finishStep();
                } else if (step.contains("clone") &&
                           (b.phase > 0 || x >= step["clone"].get<float>())) {
                    // Open the clone (it comes out at the last checkpoint, steered), walk it
                    // onto the plate, switch back, take the main body on and call it back.
                    if (b.phase == 0) {
                        tap(kButtonFinger, cloneX, cloneY);
                        b.phase = 1;
                        b.waitUntil = t + kCloneSettle;
                    }
                    if (b.phase == 1) {
                        wantWalk = t >= b.waitUntil && x < step["holdAt"].get<float>();
                        if (t >= b.waitUntil && !wantWalk) {
                            b.phase = 2;
                            b.waitUntil = t + kPlateSettle;
                        }
                    } else if (b.phase == 2) {
                        wantWalk = false;
                        if (t >= b.waitUntil) {
                            press("Q", 1);
                            b.phase = 3;
                            b.waitUntil = t + kCloneSettle;
                        }
                    } else if (b.phase == 3) {
                        wantWalk = t >= b.waitUntil;
                        if (wantWalk && x >= step["pastAt"].get<float>()) {
                            tap(kButtonFinger, cloneX, cloneY);
                            b.lastX = x;
                            finishStep();
                        }
                    }
                }
            }
            if (b.next >= b.steps.size() && arrived(p)) b.done = true;
            wantWalk = wantWalk && !b.done;
            if (wantWalk != b.walking) {
                run.apply(key(t, p, "Right", wantWalk), notes);
                b.walking = wantWalk;
            }
            // A player standing in the way (waiting for its turn) is hopped over rather than
            // pushed along.
            if (b.walking && t - b.hoppedAt > kHopEvery) {
                Vec3 me = pc->gameObject().transform().position();
                for (int o = 0; o < s.playerCount(); ++o) {
                    PlayerController* other = s.activeCharacter(o);
                    if (o == p || !other || bots[static_cast<size_t>(o)].walking) continue;
                    Vec3 at = other->gameObject().transform().position();
                    // Walking up to stop behind it (the hammer's place) is no reason to hop.
                    if (current && current->contains("stopAt") &&
                        (*current)["stopAt"].get<float>() < at.x)
                        continue;
                    if (at.x - me.x > 0 && at.x - me.x < kHopReach &&
                        std::fabs(at.y - me.y) < 0.5f) {
                        press("Space", 1);
                        b.airJumpAt = t + kSecondJumpDelay;
                        b.hoppedAt = t;
                    }
                }
            }
            // Pressed against a step, a box or another player, a player lets go, steps back a
            // moment and jumps: jumping while pushing into a wall only slides up it.
            b.stuck = b.walking && std::fabs(vx) < kStuckSpeed ? b.stuck + 1 : 0;
            if (b.stuck >= kStuckSteps) {
                b.resumeAt = t + kBackOffSteps;
                b.stuck = 0;
                run.apply(key(t, p, "Right", false), notes);
                b.walking = false;
                press("Left", kBackOffSteps - 2);
            }
        }
        run.step();
        result.steps = t;
        if (trace && t % 50 == 0) {
            std::string line = "step " + std::to_string(t);
            for (int p = 0; p < s.playerCount(); ++p) {
                PlayerController* pc = s.activeCharacter(p);
                Vec3 at = pc ? pc->gameObject().transform().position() : Vec3{};
                const Bot& b = bots[static_cast<size_t>(p)];
                line += " | p" + std::to_string(p) + " " + std::to_string(at.x) + "," +
                        std::to_string(at.y) + " route " + std::to_string(b.next) + "." +
                        std::to_string(b.phase) + (b.waiting ? " waiting" : "");
            }
            trace(line);
        }
        bool all = true;
        for (int p = 0; p < s.playerCount(); ++p) all = all && arrived(p);
        if (all && finishedAt < 0) finishedAt = t;
        if (finishedAt >= 0 && t >= finishedAt + kAfterFinishSteps) break;
    }
    result.everyoneArrived = finishedAt >= 0;
    result.recordings = run.save(error);
    return !result.recordings.empty();
}

}  // namespace hh::sim
