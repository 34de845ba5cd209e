#include "ContentLint.h"

#include "LevelRules.h"
#include "NamedAssets.h"

#include <map>
#include <random>
#include <set>

#include "app/registry/GameComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"

namespace hh {
namespace {

// Children that game code reaches by index: an object of this name needs at least this many.
struct ChildContract {
    const char* object;
    int minChildren;
};
constexpr ChildContract kChildContracts[] = {
    {"HammerAnimation", 17}, {"Dongzuo_Obj", 15},      {"Emoji_Obj", 12},
    {"Stick_Parent", 30},    {"Split_WaterParent", 4}, {"Shipin_UI", 1},
};

struct Checker {
    World& world;
    std::string where;
    std::vector<std::string>& problems;

    void report(const std::string& what) { problems.push_back(where + ": " + what); }

    void visit(GameObject& o) {
        auto& assets = world.service<RenderAssets>();
        for (auto& c : o.components()) {
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get());
                s && !s->spriteName().empty() && !assets.hasSprite(s->spriteName()))
                report(o.transform().path() + ": no sprite " + s->spriteName());
            if (auto* s = dynamic_cast<UiImage*>(c.get());
                s && !s->spriteName().empty() && !assets.hasSprite(s->spriteName()))
                report(o.transform().path() + ": no sprite " + s->spriteName());
            if (auto* a = dynamic_cast<Animation*>(c.get()))
                for (auto& clip : a->clipNames())
                    if (!world.service<AnimationLibrary>().has(clip))
                        report(o.transform().path() + ": no animation clip " + clip);
            if (auto* a = dynamic_cast<AudioSource*>(c.get());
                a && !a->clip().empty() && !world.service<AudioSystem>().clip(a->clip()))
                report(o.transform().path() + ": no sound " + a->clip());
        }
        for (auto& problem : checkNamedAssets(world, o)) report(problem);
        for (auto& rule : kChildContracts)
            if (o.name() == rule.object && o.transform().childCount() < rule.minChildren)
                report(o.transform().path() + ": needs " + std::to_string(rule.minChildren) +
                       " children, has " + std::to_string(o.transform().childCount()));
        for (Transform* child : o.transform().children()) visit(child->gameObject());
    }
};

// The content builders log what they could not read; those lines are lint problems.
void collectLogProblems(World& world, const std::string& where, std::vector<std::string>& out) {
    for (auto& line : world.log().lines())
        if (line.level != Log::Level::Info) out.push_back(where + ": " + line.text);
    world.log().clear();
}

std::unique_ptr<World> freshWorld(const LintOptions& o, const std::filesystem::path& scratch) {
    WorldOptions wo;
    wo.name = "lint";
    wo.dataFolder = scratch / "data";
    wo.preferencesFile = scratch / "prefs.json";
    auto world = std::make_unique<World>(wo);
    registerGameComponents(world->componentTypes());
    world->service<RenderAssets>().loadFolder(o.generatedDir / "art");
    world->service<AudioSystem>().loadFolder(o.generatedDir / "audio");
    world->service<AnimationLibrary>().loadFolder(o.contentDir / "anim");
    return world;
}

void checkUniqueFileNames(const LintOptions& o, std::vector<std::string>& problems) {
    for (auto [sub, suffix] : {std::pair{"scenes", ".scene.json"}, {"templates", ".tpl.json"}}) {
        std::map<std::string, std::string> seen;
        for (auto& file : contentFiles(o.contentDir / sub, suffix)) {
            std::string error;
            auto j = readJsonFile(file, &error);
            std::string name = j.is_object() ? j.value("name", "") : "";
            if (name.empty()) continue;  // reported by the loader
            auto [it, fresh] = seen.emplace(name, file.filename().string());
            if (!fresh)
                problems.push_back(file.filename().string() + ": name \"" + name +
                                   "\" is taken by " + it->second);
        }
    }
}

}  // namespace

std::vector<std::string> lintContent(const LintOptions& o) {
    std::vector<std::string> problems;
    // A folder of this run's own: two lint runs over one content folder (the ctest and the
    // content tests run side by side) must not share, nor remove, each other's preferences.
    std::random_device rd;
    auto scratch = std::filesystem::temp_directory_path() /
                   ("hh-lint-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    checkUniqueFileNames(o, problems);

    auto world = freshWorld(o, scratch);
    ContentLibrary library;
    std::string error;
    if (!library.readProject(o.contentDir, &error)) problems.push_back("project.json: " + error);
    ContentReport report = library.loadInto(*world, o.contentDir);
    for (auto& e : report.errors) problems.push_back(e);
    collectLogProblems(*world, "loading", problems);
    if (!library.startScene().empty() && !world->scenes().has(library.startScene()))
        problems.push_back("project.json: start scene " + library.startScene() + " does not exist");

    LevelRules levels;
    for (auto& name : world->templates().names()) {
        GameObject* o2 = world->templates().instantiate(name);
        if (!o2) {
            problems.push_back("template " + name + ": cannot be built");
            continue;
        }
        Checker{*world, "template " + name, problems}.visit(*o2);
        levels.noteTemplate(name, *o2);
        collectLogProblems(*world, "template " + name, problems);
        world->destroy(*o2);
        world->flushDestroyed();
    }

    for (auto& name : world->scenes().names()) {
        world->scenes().load(name);
        world->runFrame(0);  // builds the scene at the frame's end
        world->runFrame(1.0 / 60);
        std::set<std::string> roots;
        for (GameObject* r : world->roots()) {
            if (!roots.insert(r->name()).second)
                problems.push_back("scene " + name + ": two root objects named " + r->name());
            Checker{*world, "scene " + name, problems}.visit(*r);
        }
        levels.checkScene(*world, name, problems);
        collectLogProblems(*world, "scene " + name, problems);
        if (!o.snapshotDir.empty()) {
            std::filesystem::create_directories(o.snapshotDir);
            auto target = OffscreenTarget::create(
                1280, 720, world->service<RenderAssets>().fontFile(), world->log(), &error);
            if (target) {
                world->service<Screen>().setSize(1280, 720);
                DrawList list;
                list.screen = {1280, 720};
                appendWorldDrawList(*world, list);
                appendUiDrawList(*world, list);
                target->draw(list);
                target->savePng(o.snapshotDir / (name + ".png"), &error);
            }
        }
    }
    levels.finish(*world, problems);
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return problems;
}

}  // namespace hh
