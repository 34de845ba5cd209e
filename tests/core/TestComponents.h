/*
 * Shared helpers for the core tests: a component that logs its lifecycle, a folder that deletes
 * itself, and world options that keep storage inside a given folder. Tests declare the folder
 * before the world that uses it, so the world is torn down first and the folder removed after.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh::test {

// Records every lifecycle call into a shared journal as "name:hook".
class Recorder : public Component {
    HH_COMPONENT(Recorder)
  public:
    explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void setJournal(std::vector<std::string>* j) { journal_ = j; }

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedStep() override {
        // Counted apart from the journal, so a recorder without one can still be checked; tests
        // also reset it between phases.
        ++fixedSteps;
        note("fixed");
    }
    void frameStep() override { note("frame"); }
    void afterFrame() override { note("after"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override {
        note("destroy");
        // Called after the note, so the destroy entry precedes whatever the hook causes.
        if (onDestroyHook) onDestroyHook(*this);
    }
    void visitFields(FieldVisitor& v) override {
        v.field("speed", speed);
        v.field("label", label);
        v.field("target", target);
        v.field("others", others);
        v.field("offset", offset);
        v.field("tint", tint);
    }

    int fixedSteps = 0;
    float speed = 1;
    std::string label;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> others;
    Vec2 offset;
    Color tint = Color::white();
    std::function<void(Recorder&)> onDestroyHook;

  private:
    void note(const char* hook) {
        if (journal_) journal_->push_back(gameObject().name() + ":" + hook);
    }
    // Not owned. It may be null, which silences the notes; otherwise it must outlive the
    // component, whose teardown still writes to it.
    std::vector<std::string>* journal_;
};

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // Two random numbers in the name make it unlikely that parallel runs share a folder.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("hh-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Keeps a failed removal from throwing out of the destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Two worlds given the same dir share their storage, which is how reopening is tested.
inline WorldOptions isolatedOptions(const std::string& dir) {
    WorldOptions o;
    o.dataFolder = dir + "/data";
    o.preferencesFile = dir + "/prefs.json";
    return o;
}

}  // namespace hh::test
