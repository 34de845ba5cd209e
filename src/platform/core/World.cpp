/*
 * Runs one game world: it owns the objects, keeps their components' lifecycle in order and
 * advances the clocks frame by frame. Components register into per-hook lists, wake through
 * activateComponent, get start() from a queue and are then stepped by runFrame and fixedStep.
 * Destruction is queued and carried out by flushDestroyed at the end of a step or frame, so
 * pointers held by a running loop stay valid until then. Game hooks may create, enable, reparent
 * or destroy while a loop runs, which is why loops here use indexes, fixed lengths or swapped-out
 * copies.
 */
#include "World.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace hh {

// An unset and an empty variable count the same. Without HOME the path becomes relative to the
// working directory.
std::filesystem::path World::defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hookhammer" / "data";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/hookhammer/data";
}

std::filesystem::path World::defaultPreferencesFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hookhammer" / "preferences.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") /
           ".config/hookhammer/preferences.json";
}

// Fills `folder` as a side effect, and the destructor later removes what it names. It stays empty
// when temporary storage is off or mkdtemp fails, and the options then come back as given. On
// success both paths are overwritten, even if the caller had set them.
WorldOptions World::withTemporaryStorage(WorldOptions options, std::filesystem::path& folder) {
    if (!options.temporaryStorage) return options;
    // mkdtemp writes the final name over the X's in place, so it needs this modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hookhammer-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder = pattern;
    if (folder.empty()) return options;  // no temporary folder: the defaults serve
    options.dataFolder = folder / "data";
    options.preferencesFile = folder / "preferences.json";
    return options;
}

// Members are built in their order of declaration. templates_ and scenes_ receive a World whose
// object lists do not exist yet, so their constructors must not create objects.
World::World(WorldOptions options)
    : options_(withTemporaryStorage(std::move(options), temporaryFolder_)),
      log_(options_.echoLog),  // echoing before the preferences, which may report a damaged file
      random_(options_.randomSeed),
      dataFolder_(options_.dataFolder.empty() ? defaultDataFolder() : options_.dataFolder),
      prefs_(options_.preferencesFile.empty() ? defaultPreferencesFile() : options_.preferencesFile,
             log_),
      templates_(*this),
      scenes_(*this) {
    // With an error_code a failure does not throw, and the World is built even if the folder could
    // not be made.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_.path(), ec);
}

// Objects go first, while services still exist for their onDisable and onDestroy hooks. The flush
// follows so that preferences set by those hooks are written, and the temporary folder goes after
// it. Services that remove their loop hook on the way out find the list already empty, which
// removeLoopHook tolerates.
World::~World() {
    destroyAllObjects(/*keepSurvivors=*/false);
    prefs_.flush();
    hooks_.clear();
    // Reverse creation order; a service leaves the index before it is destroyed, so one that
    // looks another up while going finds only those still alive.
    while (!services_.empty()) {
        std::unique_ptr<WorldService> going = std::move(services_.back());
        services_.pop_back();
        // The index is keyed by type, which is no longer known here, so the entry is found by its
        // pointer.
        std::erase_if(serviceIndex_,
                      [&](const auto& entry) { return entry.second == going.get(); });
        going.reset();
    }
    if (!temporaryFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryFolder_, ec);
    }
}

// The reference stays valid until flushDestroyed frees the object, since the map holds it through
// a unique_ptr. Ids only grow and key the map, so walking objects_ gives creation order.
GameObject& World::createObject(std::string name, Transform* parent) {
    uint64_t id = nextCreationId_++;
    auto owned = std::make_unique<GameObject>(*this, std::move(name), id);
    GameObject& o = *owned;
    objects_.emplace(id, std::move(owned));
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        // A child made under an inactive parent starts inactive, so its components do not wake
        // yet.
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(&o);
    }
    // Remembered so that endConstruction can wake the components once the tree is whole.
    if (constructing()) constructed_.push_back(&o);
    noteTransformChanged();
    return o;
}

// Only queues: the hooks run and the memory goes in flushDestroyed. The flag makes a second call
// harmless.
void World::destroy(GameObject& object) {
    if (object.destroyQueued_ || object.destroyed_) return;
    object.destroyQueued_ = true;
    pendingDestroy_.push_back(&object);
}

// Queued like an object, but activateComponent refuses the component from this moment on.
void World::destroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    pendingComponentDestroy_.push_back(&component);
}

// Several roots may share a name: if the first match lacks the rest of the path, the search goes
// on with the next. For "A/B/C" the root name is "A" and "B/C" is looked up below it.
GameObject* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroyed_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (!r->destroyed_) out.push_back(r);
    return out;
}

// Gives -1 for an object that is not a root. The position counts destroyed roots still in the
// list, which roots() leaves out.
int World::rootIndexOf(const GameObject& object) const {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// The mark goes on the root because destroyAllObjects decides root by root, so the whole tree
// stays.
void World::keepAcrossSceneLoads(GameObject& object) {
    object.transform().root()->gameObject().surviveSceneLoads_ = true;
}

// hookBits_ is read only here, so it must be complete before registration.
void World::registerComponent(Component& c) {
    c.creationId_ = nextCreationId_++;
    allComponents_.push_back(&c);
    if (c.hookBits_ & kHookFixedStep) fixedStepList_.push_back(&c);
    if (c.hookBits_ & kHookFrameStep) frameStepList_.push_back(&c);
    if (c.hookBits_ & kHookAfterFrame) afterFrameList_.push_back(&c);
}

// Callers make sure the object is active. awake() runs once, even for a disabled component;
// onEnable runs once per enabling, tracked by enableCalled_; start() is only queued, for
// runPendingStarts.
void World::activateComponent(Component& c) {
    if (c.destroyQueued_ || c.owner_->destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Checked after awake(), which may itself have disabled, deactivated or destroyed the
    // component.
    if (!c.enabled_ || !c.owner_->activeInHierarchy() || c.enableCalled_ || c.destroyQueued_)
        return;
    // Set before the call, so a hook that leads back here does not run onEnable twice.
    c.enableCalled_ = true;
    c.onEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

// During construction nothing happens, because endConstruction looks at the final enabled_ value.
// onDisable runs only to match an earlier onEnable.
void World::onComponentEnabledChanged(Component& c) {
    if (constructing() || !c.owner_->activeInHierarchy() || c.owner_->destroyed_) return;
    if (c.enabled_) {
        activateComponent(c);
    } else if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
}

void World::objectActivityChanged(GameObject& o, bool nowActive) {
    if (constructing() || o.destroyed_) return;
    auto& comps = o.components_;
    // The size is read again each time, since a hook may add components to this object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (nowActive) {
            activateComponent(c);
        } else {
            // Deactivation ends the object's timers; its onEnable may start them again.
            sequences_.stopAll(&c);
            sequences_.cancelAllInvocations(&c);
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                c.onDisable();
            }
        }
    }
}

// Must run while the old parent link still stands, and attachAfterReparent once the new one is
// set: each reads the current parent to decide whether the object belongs in roots_. A new root
// goes to the end of the list.
void World::detachForReparent(GameObject& o) {
    if (o.transform().parent()) return;
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::attachAfterReparent(GameObject& o) {
    if (!o.transform().parent()) roots_.push_back(&o);
}

// With nested constructions only the outermost one wakes objects.
void World::endConstruction() {
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> built;
    // Swapped out because the hooks below may construct further trees, which fill constructed_
    // anew.
    built.swap(constructed_);
    for (GameObject* o : built) {
        // Objects left inactive are skipped; objectActivityChanged wakes them when they become
        // active.
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) activateComponent(*o->components_[i]);
    }
}

// Ids start at 1 and are not reused, so 0 can stand for no hook.
World::HookId World::addLoopHook(LoopPhase phase, std::function<void()> fn) {
    hooks_.push_back({nextHookId_, phase, std::move(fn)});
    return nextHookId_++;
}

// Only empties the function: runHooks may be walking the vector, and erasing would shift the
// entries under it. An unknown id does nothing.
void World::removeLoopHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void World::runHooks(LoopPhase phase) {
    // Hooks added during this pass wait for the next run of their phase.
    size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may add hooks, moving the vector
        fn();
    }
    // Entries emptied by removeLoopHook are swept here, after the walk.
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

// The size is read again each time, so a component enabled by another's start() is started in the
// same pass.
void World::runPendingStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        // Cleared before the check: a component found inactive is dropped here and must be able to
        // queue again at its next onEnable.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    pendingStart_.clear();
}

template <class Fn>
void World::forEachInList(std::vector<Component*>& list, Fn&& fn) {
    // Components registered during the pass wait for the next one. Access is by index because
    // registering may move the vector. Requiring started_ guarantees that no step comes before
    // start().
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

// The clock moves first, so components see the time at the end of the step. Destruction comes
// last, so the next step of the same frame no longer meets the dead.
void World::fixedStep() {
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.inFixedStep_ = true;
    runPendingStarts();
    forEachInList(fixedStepList_, [](Component& c) { c.fixedStep(); });
    runHooks(LoopPhase::PhysicsStep);
    time_.inFixedStep_ = false;
    ++time_.fixedStepCount_;
    flushDestroyed();
}

// Fixed steps run until the fixed clock is less than one step behind. With a step of 0.02, a fixed
// clock at 0 and time at 0.05, steps end at 0.02 and 0.04, and the remaining 0.01 carries over.
// The small tolerance lets a step through that rounding puts just past the time.
void World::runFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(realSeconds);
    time_.realtime_ += realSeconds;
    // The cap limits how many fixed steps a long hitch can cause. With a maximum of 0.1 and a time
    // scale of 0.5, a frame of 0.3 s advances game time by 0.05, while the unscaled and real
    // clocks get 0.3.
    double dt = std::min<double>(realSeconds, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.deltaTime_ = static_cast<float>(dt);
    time_.time_ += dt;

    runHooks(LoopPhase::FrameStart);
    runPendingStarts();
    // The step length is read every iteration: a step may change it (slow motion).
    while (time_.fixedTime_ + time_.fixedDeltaTime_ <= time_.time_ + 1e-7) fixedStep();

    runHooks(LoopPhase::AfterFixedSteps);
    // Starts run again before each group of steps, so that components enabled since the last round
    // take part at once.
    runPendingStarts();
    forEachInList(frameStepList_, [](Component& c) { c.frameStep(); });
    sequences_.run(time_.time_, time_.frameCount_);
    runHooks(LoopPhase::Animation);
    runPendingStarts();
    forEachInList(afterFrameList_, [](Component& c) { c.afterFrame(); });
    runHooks(LoopPhase::FrameEnd);
    flushDestroyed();
    // Scenes change only here, after the component passes and the destruction, so no list is being
    // walked.
    scenes_.performPendingLoad();
    prefs_.flush();
    runHooks(LoopPhase::Render);
}

// Reaches components that are enabled but not yet started as well; those registered by a handler
// are left out.
void World::applicationPause(bool paused) {
    size_t n = allComponents_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = allComponents_[i];
        if (c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
    }
}

void World::applicationQuit() {
    size_t n = allComponents_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = allComponents_[i];
        if (c && c->isActiveAndEnabled()) c->onApplicationQuit();
    }
    // Comes after the handlers, so that what they set is saved too.
    prefs_.flush();
}

// Runs the hooks and unlinks the tree, but frees nothing: flushDestroyed does that later.
// destroyed_ is set first, so a hook that leads back here returns at once.
void World::destroyNow(GameObject& o) {
    if (o.destroyed_) return;
    o.destroyed_ = true;
    auto& comps = o.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            c.onDisable();
        }
    }
    // A second pass, so the object's components are disabled before the first onDestroy. A
    // component that never woke gets none.
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->awoken_) comps[i]->onDestroy();
    for (auto& c : comps) {
        sequences_.stopAll(c.get());
        sequences_.cancelAllInvocations(c.get());
        // This flag is what compactLists goes by.
        c->destroyQueued_ = true;
    }
    // Children are taken after the hooks ran, so a hook can save children by moving them out.
    std::vector<Transform*> children = o.transform_.children_;
    // Walks a copy, as the children's hooks may change the list. A child moved out by a sibling's
    // hook at this point is still destroyed.
    for (Transform* child : children) destroyNow(child->gameObject());
    // The destroyed children leave the list together: one at a time from its front would take
    // time in the square of their number.
    std::erase_if(o.transform_.children_, [](Transform* child) {
        if (!child->gameObject().destroyed_) return false;
        child->parent_ = nullptr;
        return true;
    });

    if (Transform* parent = o.transform_.parent_) {
        // A parent being destroyed takes its destroyed children out itself (above).
        if (!parent->gameObject().destroyed_) {
            auto& s = parent->children_;
            // Relies on parent_ and the parent's list agreeing, because erase needs a found entry.
            s.erase(std::find(s.begin(), s.end(), &o.transform_));
            o.transform_.parent_ = nullptr;
        }
    } else if (!clearingRoots_) {
        auto it = std::find(roots_.begin(), roots_.end(), &o);
        if (it != roots_.end()) roots_.erase(it);
    }
    // destroyAllObjects comes here without the queues, and this flag makes flushDestroyed clean up
    // even so.
    listsDirty_ = true;
    noteTransformChanged();
    notePhysicsMoved();
}

// Called when both destruction queues are drained, so a queued flag then means a dead component.
void World::compactLists() {
    auto dead = [](Component* c) { return !c || c->destroyQueued_; };
    std::erase_if(allComponents_, dead);
    std::erase_if(fixedStepList_, dead);
    std::erase_if(frameStepList_, dead);
    std::erase_if(afterFrameList_, dead);
    std::erase_if(pendingStart_, dead);
    listsDirty_ = false;
}

void World::flushDestroyed() {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty() && !listsDirty_) return;
    // Keeps removed components in memory until the function returns, after the lists are compacted
    // and dead objects freed. Their destructors must therefore not reach for their owner.
    std::vector<std::unique_ptr<Component>> deadComponents;
    // Hooks run here may queue more destructions, so the queues are swapped out and the loop
    // repeats until both are empty.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            GameObject& owner = *c->owner_;
            // Its object's destruction has already run this component's hooks.
            if (owner.destroyed_) continue;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            sequences_.stopAll(c);
            sequences_.cancelAllInvocations(c);
            auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            if (it != owner.components_.end()) {
                deadComponents.push_back(std::move(*it));
                owner.components_.erase(it);
            }
            listsDirty_ = true;
        }
        std::vector<GameObject*> objs;
        objs.swap(pendingDestroy_);
        for (GameObject* o : objs) destroyNow(*o);
    }
    // Lists are compacted while the dead are still in memory; then they are freed.
    compactLists();
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it->second->destroyed_)
            it = objects_.erase(it);
        else
            ++it;
    }
}

void World::destroyAllObjects(bool keepSurvivors) {
    // A copy, because hooks run by destroyNow may add or reparent roots.
    std::vector<GameObject*> roots = roots_;
    // As with children, the destroyed roots leave the list together.
    clearingRoots_ = true;
    for (GameObject* r : roots)
        if (!keepSurvivors || !r->surviveSceneLoads_) destroyNow(*r);
    clearingRoots_ = false;
    std::erase_if(roots_, [](GameObject* r) { return r->destroyed_; });
    // Also carries out destructions that were still queued.
    flushDestroyed();
}

}  // namespace hh
