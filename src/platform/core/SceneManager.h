#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class World;
struct ContentTree;

// Scenes by name. A load is a request carried out at the end of the frame: every object not
// kept across loads is destroyed, the new scene is built and woken, then the loaded listeners
// run (before the new objects start).
class SceneManager {
  public:
    using Builder = std::function<void(World&)>;
    using Listener = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& world) : world_(world) {}

    void add(std::string name, Builder builder);
    bool addFromJson(std::string name, std::string_view jsonText, std::string* error = nullptr);
    bool has(std::string_view name) const { return scenes_.count(name) != 0; }
    std::vector<std::string> names() const;

    // False when the scene is unknown (nothing changes then).
    bool load(std::string_view name);
    bool reloadActive() { return load(active_); }
    const std::string& activeName() const { return active_; }
    bool loadPending() const { return !pending_.empty(); }

    uint64_t onSceneLoaded(Listener l);
    void removeListener(uint64_t id);

    // Called by the World at the end of the frame.
    void performPendingLoad();

  private:
    struct Entry {
        Builder builder;
        std::shared_ptr<const ContentTree> tree;
    };
    World& world_;
    std::map<std::string, Entry, std::less<>> scenes_;
    std::string active_;
    std::string pending_;
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t nextListener_ = 1;
};

}  // namespace hh
