/*
 * Collects tags and component class names over a whole lint run and appends a text line for each
 * thing a level, or the shipped levels together, lack. noteTemplate has to run for the character
 * templates before checkScene, because checkScene copies a template's classes out of
 * templateClasses_ at that moment. checkScene judges the loaded scene and adds its tags and
 * classes to the shared sets. finish compares those sets with the two coverage tables, so it
 * belongs after the last scene.
 */
#include "LevelRules.h"

#include <functional>
#include <map>

#include "level/explosives/Dileiregion.h"
#include "platform/core/World.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// Tags that some shipped level (or a template one creates) must carry: the zones and props
// through which levels act on characters.
constexpr const char* kCoveredTags[] = {"Feng",
                                        "Fengche",
                                        "Fengche_Slow",
                                        "Fengche_Fast",
                                        "FengcheReverse",
                                        "Fengche_Slow_Reverse",
                                        "Fengche_Fast_Reverse",
                                        "Fengche_VeryFast_Reverse",
                                        "Mushroom",
                                        "Mushroom_Up",
                                        "Mushroom_Right",
                                        "Mushroom_Left",
                                        "Gravity",
                                        "RandomPosition",
                                        "InfiniteJump",
                                        "NoJump",
                                        "Frequency",
                                        "Wheel",
                                        "Speedup",
                                        "Mobai",
                                        "Toys",
                                        "vote",
                                        "DragonStop",
                                        "Baseketball1",
                                        "Baseketball2",
                                        "Zhadantouzhiqu",
                                        "ZiDan",
                                        "Brick",
                                        "Dizz",
                                        "Health",
                                        "PlayerWater",
                                        "Rain",
                                        "Fire",
                                        "Elec",
                                        "ElecGou",
                                        "Ice",
                                        "Dead",
                                        "Deadbody",
                                        "Deadwater",
                                        "Hammer",
                                        "Player",
                                        "Boom",
                                        "Huoba",
                                        "Light",
                                        "Dilei",
                                        "Respawn",
                                        "Arrived",
                                        "OutGame",
                                        "MoveOBJreturn",
                                        "Gou",
                                        "GouOBJ",
                                        "Tangguo",
                                        "Gaoshi",
                                        "Tuturial1",
                                        "Tuturial2",
                                        "Tuturial3",
                                        "Tuturial4",
                                        "Tuturial5",
                                        "CuoForward",
                                        "CuoUP",
                                        "Pai",
                                        "Chui",
                                        "Arrow",
                                        "Paishou",
                                        "Woshou",
                                        "Yongbao",
                                        "Kiss",
                                        "Heti",
                                        "MoveOBJ",
                                        "Cross",
                                        "Shui",
                                        "Shui2",
                                        "Shui3"};

// Level classes some shipped level must place, as far as the game has them.
constexpr const char* kCoveredClasses[] = {
    "RoomObj_Control", "InterActiveObj", "RotatingOBJ",   "movepoint",
    "FloatingOBJ",     "Fire_Control",   "Denglong",      "RainControl",
    "jiguang",         "Dileiregion",    "Brickregion",   "Dog",
    "Animals",         "CameraZoom",     "Kaoshi",        "fourplayerstostart",
    "WaittoOpendoor",  "ShootBullet",    "Duoqiu",        "CreateDaoju",
    "guozi",           "dragoncontrol",  "UI_Linerender", "Backgroud_Moving",
    "zonghuo",         "lanqiu",         "Daoluanzhe",    "Balloon"};

// Holders whose children are placeholders named after the network template they create.
constexpr const char* kSpawnerClasses[] = {"RoomObj_Control", "Animals", "RainControl"};

// The limit itself passes: a level with two objects tagged Respawn is reported as "needs 3 respawn
// points, has 2", one with three is not.
constexpr int kMinRespawns = 3;

// Visits an object before its children, depth first. No active check is made here, so switched-off
// objects count towards tags and classes like the others.
void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (Transform* child : o.transform().children()) walk(child->gameObject(), visit);
}

// Compares the exact type name and looks at this object only, not at its children. A class derived
// from a listed one would not match under its base's name.
bool hasComponent(GameObject& o, std::string_view type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return true;
    return false;
}

// Both bounds are allowed values. T is deduced from value, min and max together, so the three must
// have the same type: a float setting needs limits written with an f, or the call does not
// compile. Floats print with six decimals, so a TimeScale of 5 reads "TimeScale 5.000000 is not
// within 0.050000 to 4.000000".
template <class T>
void inRange(std::vector<std::string>& problems, const std::string& where, const char* name,
             T value, T min, T max) {
    if (value < min || value > max)
        problems.push_back(where + ": " + name + " " + std::to_string(value) + " is not within " +
                           std::to_string(min) + " to " + std::to_string(max));
}

}  // namespace

void LevelRules::checkScene(World& world, const std::string& scene,
                            std::vector<std::string>& problems) {
    UIManager* board = UIManager::Instance(world);
    // A scene with no board or no progressKey leaves here before anything is counted, so a tag
    // that occurs only in a test room does not satisfy the coverage check in finish.
    if (!board || board->progressKey.empty()) return;
    ++levels_;
    const std::string where = "level " + scene;
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };

    if (board->character.empty()) report("the board names no character template");
    // The board holds only the names of its characters, so their classes come from what
    // noteTemplate stored under the same name. A template that was not noted by now adds no
    // classes, and finish may then report them as placed nowhere.
    for (const std::string& t : board->character) {
        if (!world.templates().has(t)) report("no character template " + t);
        if (auto it = templateClasses_.find(t); it != templateClasses_.end())
            classes_.insert(it->second.begin(), it->second.end());
    }
    if (!board->StartPoint.get()) report("the board has no StartPoint");
    if (!board->Fireworks.get()) report("the board has no Fireworks");
    inRange(problems, where, "Gouzilength", board->Gouzilength, 1, 20);
    inRange(problems, where, "fire_time", board->fire_time, 1, 60);
    inRange(problems, where, "FixedDeltaTime", board->FixedDeltaTime, 0.001f, 0.1f);
    inRange(problems, where, "TimeScale", board->TimeScale, 0.05f, 4.0f);
    inRange(problems, where, "shipin_ID", board->shipin_ID, 0, 99);
    // Slots are numbered from zero: when the second entry is unset the line reads "boom_region 1
    // names nothing". An empty list passes.
    for (size_t i = 0; i < board->boom_region.size(); ++i)
        if (!board->boom_region[i].get())
            report("boom_region " + std::to_string(i) + " names nothing");

    // Counts for this scene alone, while tags_ keeps growing over the levels. A tag can therefore
    // be covered by one level and still be reported as absent from another that needs it.
    std::map<std::string, int> tagCount;
    bool holder = false;
    // One pass over the whole tree gathers the tags and classes and also checks the spawners and
    // mine fields, so the tests after it can rely on complete counts.
    for (GameObject* root : world.roots())
        walk(*root, [&](GameObject& o) {
            ++tagCount[o.tag()];
            tags_.insert(o.tag());
            for (auto& c : o.components()) classes_.insert(std::string(c->typeName()));
            holder = holder || hasComponent(o, "RoomObj_Control");
            // Only direct children of a spawner are looked at; anything deeper is not taken for a
            // placeholder.
            for (const char* spawner : kSpawnerClasses)
                if (hasComponent(o, spawner))
                    for (Transform* child : o.transform().children()) {
                        // A child without components is a placeholder, and its name must match a
                        // template exactly. Renaming such a child in a scene therefore changes
                        // what it stands for and can raise a problem here.
                        const std::string& name = child->gameObject().name();
                        if (!child->gameObject().components().empty()) continue;  // art, signs
                        if (!world.templates().has(name))
                            report(o.transform().path() + ": no network template " + name);
                    }
            if (auto* field = o.getComponent<Dileiregion>()) {
                // Each direct child is one spot, and Amount has to lie between 1 and their number.
                // With five children an Amount of 5 passes and 6 gives "Amount 6 mines on 5
                // spots"; with no children, whatever Amount says is reported.
                int spots = o.transform().childCount();
                if (field->Amount < 1 || field->Amount > spots)
                    report(o.transform().path() + ": Amount " + std::to_string(field->Amount) +
                           " mines on " + std::to_string(spots) + " spots");
            }
        });
    // Indexing the map creates a missing tag with count 0, so a level without a single respawn
    // point reads "has 0" and needs no separate case. The tag loop below relies on the same.
    if (tagCount["Respawn"] < kMinRespawns)
        report("needs " + std::to_string(kMinRespawns) + " respawn points, has " +
               std::to_string(tagCount["Respawn"]));
    for (const char* tag : {"Dead", "Arrived", "OutGame", "MoveOBJreturn", "Gou"})
        if (tagCount[tag] == 0) report(std::string("nothing tagged ") + tag);
    if (!holder) report("no RoomObj_Control (the host watchdog)");
    if (!world.find("GameManager")) report("no GameManager");
}

// Tags go straight into tags_, whether or not a level uses the template. Classes are kept apart
// under the template's name and count only once a shipped level's board names it as a character.
// Noting the same name again merges into the existing set.
void LevelRules::noteTemplate(const std::string& name, GameObject& instance) {
    std::set<std::string>& classes = templateClasses_[name];
    walk(instance, [&](GameObject& part) {
        tags_.insert(part.tag());
        for (auto& c : part.components()) classes.insert(std::string(c->typeName()));
    });
}

void LevelRules::finish(World& world, std::vector<std::string>& problems) const {
    // Without this exit a run that saw no shipped level would report each entry of kCoveredTags as
    // missing.
    if (levels_ == 0) return;  // a content folder without shipped levels (tests' fixtures)
    for (const char* tag : kCoveredTags)
        if (!tags_.count(tag)) problems.push_back(std::string("no shipped level has a ") + tag);
    // A listed class that the world has not registered is passed over. Tags have no such registry
    // to ask, so a tag added to the table must occur in a shipped level or a noted template.
    for (const char* cls : kCoveredClasses)
        if (world.componentTypes().has(cls) && !classes_.count(cls))
            problems.push_back(std::string("no shipped level places a ") + cls);
}

}  // namespace hh
