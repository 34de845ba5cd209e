#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ComponentTypes.h"
#include "DataFolder.h"
#include "GameObject.h"
#include "GameTime.h"
#include "Log.h"
#include "Preferences.h"
#include "Random.h"
#include "SceneManager.h"
#include "Templates.h"
#include "TimedSequences.h"

namespace hh {

struct WorldOptions {
    std::string name = "world";
    std::filesystem::path dataFolder;       // persistent data folder; empty: a default per user
    std::filesystem::path preferencesFile;  // kept outside the data folder; empty: a default
    uint64_t randomSeed = 1;
    bool echoLog = false;
    // A fresh private folder for the data folder and preferences, removed with the World
    // (tests, scenario runs, bots).
    bool temporaryStorage = false;

    static WorldOptions temporary(std::string name = "world") {
        WorldOptions o;
        o.name = std::move(name);
        o.temporaryStorage = true;
        return o;
    }
};

// Points in a frame where platform services (physics, input, network, rendering) plug in.
enum class LoopPhase {
    FrameStart,       // input is gathered
    PhysicsStep,      // inside each fixed step, after the components' fixed steps
    AfterFixedSteps,  // network dispatch
    Animation,        // after the frame step and the timed sequences
    FrameEnd,         // after the after-frame step: network send
    Render,           // after destruction and scene switches
};

// A per-World platform service, created on first use by World::service<T>().
class WorldService {
  public:
    virtual ~WorldService() = default;
};

// One running game as one device sees it: its objects, clocks, loops, services and stores.
// Nothing here is shared between Worlds.
class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& name() const { return options_.name; }

    // Objects.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);
    GameObject* find(std::string_view nameOrPath) const;  // root name, or "Root/Child/..."
    std::vector<GameObject*> roots() const;
    int rootIndexOf(const GameObject& object) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }
    void keepAcrossSceneLoads(GameObject& object);

    // Builds an object tree without running lifecycle hooks until the outermost construction
    // ends, so that a tree's components see their whole tree when they wake.
    class Construction {
      public:
        explicit Construction(World& w) : world_(w) { ++world_.constructionDepth_; }
        ~Construction() { world_.endConstruction(); }
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

      private:
        World& world_;
    };

    // Frame driver. runFrame advances by one frame of `realSeconds`; tests pass the frame time.
    void runFrame(double realSeconds);
    void runFrames(int count, double realSeconds) {
        for (int i = 0; i < count; ++i) runFrame(realSeconds);
    }
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }

    using HookId = uint64_t;
    HookId addLoopHook(LoopPhase phase, std::function<void()> fn);
    void removeLoopHook(HookId id);

    // App-level events.
    void applicationPause(bool paused);
    void applicationQuit();

    // Per-World services, created on first use; destroyed after every object.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    ComponentTypes& componentTypes() { return componentTypes_; }
    Templates& templates() { return templates_; }
    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    Preferences& prefs() { return prefs_; }
    DataFolder& dataFolder() { return dataFolder_; }
    Log& log() { return log_; }
    Random& random() { return random_; }

    // Bumped by every transform write, so services can skip work when nothing moved.
    uint64_t transformEpoch() const { return transformEpoch_; }
    // Advances the epoch and answers the new value.
    uint64_t noteTransformChanged() { return ++transformEpoch_; }
    // Bumped by the changes of transforms with physics at or below them (and by destructions):
    // whether the physics has anything to look at. A moving camera leaves it alone.
    uint64_t physicsEpoch() const { return physicsEpoch_; }
    void notePhysicsMoved() { ++physicsEpoch_; }
    // Bumped by every layer change, so physics refilters only when a layer moved.
    uint64_t layerEpoch() const { return layerEpoch_; }
    void noteLayerChanged() { ++layerEpoch_; }

    // Runs destructions that are due (the end of every fixed step and of every frame).
    void flushDestroyed();

    // Internal plumbing used by GameObject, Transform and Component.
    void registerComponent(Component& c);
    void activateComponent(Component& c);  // awake/onEnable when its object is live
    void onComponentEnabledChanged(Component& c);
    void objectActivityChanged(GameObject& o, bool nowActive);
    void detachForReparent(GameObject& o);
    void attachAfterReparent(GameObject& o);
    bool constructing() const { return constructionDepth_ > 0; }
    void resetLevelClock() { time_.levelLoadTime_ = time_.time_; }
    void destroyAllObjects(bool keepSurvivors);

  private:
    void endConstruction();
    void runHooks(LoopPhase phase);
    void runPendingStarts();
    template <class Fn>
    void forEachInList(std::vector<Component*>& list, Fn&& fn);
    void fixedStep();
    void destroyNow(GameObject& o);
    void compactLists();
    static std::filesystem::path defaultDataFolder();
    static std::filesystem::path defaultPreferencesFile();
    static WorldOptions withTemporaryStorage(WorldOptions options, std::filesystem::path& folder);

    std::filesystem::path temporaryFolder_;  // declared first: options_ is built from it
    WorldOptions options_;
    Log log_;
    Random random_;
    GameTime time_;
    DataFolder dataFolder_;
    Preferences prefs_;
    ComponentTypes componentTypes_;
    Templates templates_;
    SceneManager scenes_;
    SequenceScheduler sequences_;

    uint64_t nextCreationId_ = 1;
    uint64_t transformEpoch_ = 0;
    uint64_t physicsEpoch_ = 0;
    uint64_t layerEpoch_ = 0;
    int constructionDepth_ = 0;
    bool listsDirty_ = false;

    std::map<uint64_t, std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;                           // scene order
    bool clearingRoots_ = false;  // destroyAllObjects takes the destroyed roots out itself
    std::vector<GameObject*> constructed_;  // waiting for construction end
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> allComponents_;
    std::vector<Component*> fixedStepList_;
    std::vector<Component*> frameStepList_;
    std::vector<Component*> afterFrameList_;

    struct Hook {
        HookId id;
        LoopPhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;

    std::vector<std::unique_ptr<WorldService>> services_;
    std::unordered_map<std::type_index, WorldService*> serviceIndex_;
};

template <class T>
T& World::service() {
    auto it = serviceIndex_.find(typeid(T));
    if (it != serviceIndex_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    serviceIndex_[typeid(T)] = s.get();
    services_.push_back(std::move(s));
    return ref;
}

template <class T>
T* World::findService() const {
    auto it = serviceIndex_.find(typeid(T));
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T* World::findFirst(bool includeInactive) const {
    for (auto& [id, o] : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->template getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findAll(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& [id, o] : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* c : o->template getComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace hh
