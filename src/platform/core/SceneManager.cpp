/*
 * Registers scenes by name, each as a builder function or a parsed JSON tree, and swaps between
 * them in two steps. A request only records a name; performPendingLoad later clears the world,
 * builds the new content and calls the listeners. Adding a name again replaces its entry.
 */
#include "SceneManager.h"

#include "JsonContent.h"
#include "JsonRead.h"
#include "World.h"

namespace hh {

void SceneManager::add(std::string name, Builder builder) {
    scenes_[std::move(name)] = Entry{std::move(builder), nullptr};
}

bool SceneManager::addFromJson(std::string name, std::string_view jsonText, std::string* error) {
    auto tree = std::make_shared<ContentTree>();
    tree->root = parseJsonText(jsonText);
    // Checked before anything is stored, so a failed call leaves an earlier scene of the same name
    // in place.
    if (!tree->root.is_object()) {
        if (error) *error = "scene " + name + " is not a JSON object";
        return false;
    }
    scenes_[std::move(name)] = Entry{{}, std::move(tree)};
    return true;
}

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : scenes_) out.push_back(n);
    return out;
}

bool SceneManager::load(std::string_view name) {
    if (!has(name)) {
        world_.log().warning("找不到场景: " + std::string(name));
        return false;
    }
    // A second request before the swap replaces the first.
    pending_ = std::string(name);
    return true;
}

uint64_t SceneManager::onSceneLoaded(Listener l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}

void SceneManager::removeListener(uint64_t id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void SceneManager::performPendingLoad() {
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    // Emptied before building, so a load requested by a builder or listener stays pending for the
    // next call.
    pending_.clear();
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;

    world_.destroyAllObjects(/*keepSurvivors=*/true);
    active_ = name;
    world_.resetLevelClock();
    {
        World::Construction construction(world_);
        if (it->second.builder) {
            it->second.builder(world_);
        } else {
            std::string error;
            // A failed build is only logged: active_ already names the new scene and the listeners
            // still run.
            if (!buildScene(world_, it->second.tree->root, &error))
                world_.log().error("scene " + name + ": " + error);
        }
    }
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (auto& [id, l] : listeners) l(name);
}

}  // namespace hh
