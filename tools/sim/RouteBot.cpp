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

struct Bot {
    size_t next = 0;  // the route step it works on
    bool walking = false, waiting = false, done = false;
    int stuck = 0;
    int airJumpAt = -1;
    int resumeAt = -1;  // after backing off a wall: walk again and jump at this step
    float lastX = 0;
    std::vector<std::pair<int, std::string>> releases;  // step, key
};

// Where along the course a route step happens.
float placeOf(const json& step) {
    for (const char* k : {"jumpAt", "at", "together", "walk"})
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
    const json& steps = route["steps"];

    RecordedRun run(scenario, contentDir, prefix);
    if (!run.start(error)) return false;
    SimSession& s = run.session();
    std::vector<Bot> bots(static_cast<size_t>(s.playerCount()));
    std::vector<json> notes;
    auto xOf = [&](int p) {
        PlayerController* pc = s.activeCharacter(p);
        return pc ? pc->gameObject().transform().position().x : 0.0f;
    };
    auto arrived = [&](int p) {
        PlayerController* main = s.character(p, p, true);
        return main && main->characterarrived;
    };
    int finishedAt = -1;
    for (int t = 1; t <= stepLimit; ++t) {
        for (int p = 0; p < s.playerCount(); ++p) {
            Bot& b = bots[static_cast<size_t>(p)];
            auto press = [&](const std::string& name, int hold) {
                run.apply(key(t, p, name, true), notes);
                b.releases.emplace_back(t + hold, name);
            };
            for (auto it = b.releases.begin(); it != b.releases.end();) {
                if (it->first > t) {
                    ++it;
                    continue;
                }
                run.apply(key(t, p, it->second, false), notes);
                it = b.releases.erase(it);
            }
            if (b.airJumpAt == t) press("Space", 1);
            PlayerController* pc = s.activeCharacter(p);
            if (!pc) continue;
            float x = xOf(p);
            // Back at a checkpoint after a fall: the route from there on is still ahead.
            if (x < b.lastX - kRespawnJump) {
                b.next = 0;
                while (b.next < steps.size() && placeOf(steps[b.next]) < x) ++b.next;
            }
            b.lastX = x;
            json state = readFields(pc->gameObject(), {"velocity"});
            float vx = state["velocity"].is_array() ? state["velocity"][0].get<float>() : 0;
            bool wantWalk = !b.done && !b.waiting && t >= b.resumeAt;
            if (t == b.resumeAt) {
                press("Space", 1);
                b.airJumpAt = t + kSecondJumpDelay;
            }
            if (b.next < steps.size()) {
                const json& step = steps[b.next];
                if (step.contains("jumpAt") && x >= step["jumpAt"].get<float>()) {
                    press("Space", 1);
                    if (step.value("double", false)) b.airJumpAt = t + kSecondJumpDelay;
                    ++b.next;
                } else if (step.contains("at") && x >= step["at"].get<float>()) {
                    press(step.value("key", "J"), step.value("hold", 1));
                    ++b.next;
                } else if (step.contains("together") && x >= step["together"].get<float>()) {
                    float meet = step["together"].get<float>();
                    b.waiting = false;
                    for (int o = 0; o < s.playerCount(); ++o)
                        if (!arrived(o) && xOf(o) < meet - kTogetherSlack) b.waiting = true;
                    wantWalk = !b.waiting;
                    if (!b.waiting) ++b.next;
                } else if (step.contains("walk") && x >= step["walk"].get<float>()) {
                    ++b.next;
                }
            }
            if (b.next >= steps.size() && arrived(p)) b.done = true;
            wantWalk = wantWalk && !b.done;
            if (wantWalk != b.walking) {
                run.apply(key(t, p, "Right", wantWalk), notes);
                b.walking = wantWalk;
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
                line += " | p" + std::to_string(p) + " " + std::to_string(at.x) + "," +
                        std::to_string(at.y) + " route " +
                        std::to_string(bots[static_cast<size_t>(p)].next) +
                        (bots[static_cast<size_t>(p)].waiting ? " waiting" : "");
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
