#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hh {

class Component;
class World;

// One timed sequence: a list of waits and actions run in order by the World's scheduler, in
// scaled game time, after the frame step.
struct TimedSequence {
    enum class Kind { WaitSeconds, WaitFrames, WaitUntil, Act };
    struct Step {
        Kind kind;
        double seconds = 0;
        long frames = 0;
        std::function<bool()> until;
        std::function<void()> action;
    };

    Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    std::vector<Step> steps;
    size_t next = 0;
    bool stepArmed = false;
    double deadline = 0;
    long frameDeadline = 0;
    bool stopped = false;
    double startedAt = 0;
    long startedFrame = 0;
};

// Fluent builder returned by Component::startSequence(); empty (does nothing) when refused.
class SequenceBuilder {
  public:
    SequenceBuilder() = default;
    explicit SequenceBuilder(std::shared_ptr<TimedSequence> s) : seq_(std::move(s)) {}

    SequenceBuilder& wait(double seconds);
    SequenceBuilder& waitFrames(long frames);
    SequenceBuilder& waitUntil(std::function<bool()> condition);
    SequenceBuilder& then(std::function<void()> action);
    bool valid() const { return seq_ != nullptr; }
    void stop();

  private:
    std::shared_ptr<TimedSequence> seq_;
};

struct NamedInvocation {
    Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    std::string name;
    double deadline = 0;
    double period = -1;  // < 0: once
    std::function<void()> action;
    bool cancelled = false;
};

// Runs every sequence and invocation of a World in the order they were started.
class SequenceScheduler {
  public:
    void add(std::shared_ptr<TimedSequence> s) { sequences_.push_back(std::move(s)); }
    void stopAll(const Component* owner);
    void addInvocation(NamedInvocation inv);
    void cancelInvocation(const Component* owner, const std::string& name);
    void cancelAllInvocations(const Component* owner);
    bool isInvoking(const Component* owner, const std::string& name) const;

    void run(double now, long frame);
    size_t pendingCount() const { return sequences_.size() + invocations_.size(); }

  private:
    bool advance(TimedSequence& s, double now, long frame);  // true when finished

    std::vector<std::shared_ptr<TimedSequence>> sequences_;
    std::vector<std::shared_ptr<NamedInvocation>> invocations_;
};

}  // namespace hh
