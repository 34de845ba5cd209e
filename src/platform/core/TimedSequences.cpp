/*
 * Runs sequences of waits and actions, and named invocations, in one pass per call to run.
 * SequenceBuilder appends steps to a sequence it holds by shared pointer, and advance carries each
 * sequence as far as its waits allow. Stopping and cancelling only set flags; run drops the
 * flagged entries after each loop, so an action can set them while the lists are being walked.
 */
#include "TimedSequences.h"

#include <algorithm>

#include "Component.h"

namespace hh {

// Delays often arrive as floats; a float second is not exact in double time.
constexpr double kTimeTolerance = 1e-6;

SequenceBuilder& SequenceBuilder::wait(double seconds) {
    if (seq_) seq_->steps.push_back({TimedSequence::Kind::WaitSeconds, seconds, 0, {}, {}});
    return *this;
}

SequenceBuilder& SequenceBuilder::waitFrames(long frames) {
    if (seq_) seq_->steps.push_back({TimedSequence::Kind::WaitFrames, 0, frames, {}, {}});
    return *this;
}

SequenceBuilder& SequenceBuilder::waitUntil(std::function<bool()> condition) {
    if (seq_)
        seq_->steps.push_back({TimedSequence::Kind::WaitUntil, 0, 0, std::move(condition), {}});
    return *this;
}

SequenceBuilder& SequenceBuilder::then(std::function<void()> action) {
    if (seq_) seq_->steps.push_back({TimedSequence::Kind::Act, 0, 0, {}, std::move(action)});
    return *this;
}

void SequenceBuilder::stop() {
    if (seq_) seq_->stopped = true;
}

void SequenceScheduler::stopAll(const Component* owner) {
    for (auto& s : sequences_)
        if (s->owner == owner) s->stopped = true;
}

void SequenceScheduler::addInvocation(NamedInvocation inv) {
    invocations_.push_back(std::make_shared<NamedInvocation>(std::move(inv)));
}

void SequenceScheduler::cancelInvocation(const Component* owner, const std::string& name) {
    for (auto& i : invocations_)
        if (i->owner == owner && i->name == name) i->cancelled = true;
}

void SequenceScheduler::cancelAllInvocations(const Component* owner) {
    for (auto& i : invocations_)
        if (i->owner == owner) i->cancelled = true;
}

bool SequenceScheduler::isInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](auto& i) {
        return !i->cancelled && i->owner == owner && i->name == name;
    });
}

bool SequenceScheduler::advance(TimedSequence& s, double now, long frame) {
    while (s.next < s.steps.size()) {
        // Checked before each step, so an action that stops its own sequence keeps the later steps
        // from running.
        if (s.stopped || s.ownerLife.expired()) return true;
        auto& step = s.steps[s.next];
        switch (step.kind) {
            case TimedSequence::Kind::WaitSeconds:
                if (!s.stepArmed) {
                    // Time counts from when the sequence was started (first wait) or from the
                    // previous step; a wait always lasts into a later frame.
                    bool first = s.next == 0;
                    s.stepArmed = true;
                    // Started at 10.0 in frame 100, a first wait of 0.5 is due at 10.5 and not
                    // before frame 101. A later wait counts from the pass that reached it.
                    s.deadline = (first ? s.startedAt : now) + step.seconds;
                    s.frameDeadline = (first ? s.startedFrame : frame) + 1;
                }
                if (now + kTimeTolerance < s.deadline || frame < s.frameDeadline) return false;
                break;
            case TimedSequence::Kind::WaitFrames:
                if (!s.stepArmed) {
                    s.stepArmed = true;
                    // A count of zero or less still waits one frame.
                    s.frameDeadline =
                        (s.next == 0 ? s.startedFrame : frame) + std::max(1L, step.frames);
                }
                if (frame < s.frameDeadline) return false;
                break;
            case TimedSequence::Kind::WaitUntil:
                // An empty condition never passes, so the sequence waits until it is stopped or
                // its owner is gone.
                if (!step.until || !step.until()) return false;
                break;
            case TimedSequence::Kind::Act:
                if (step.action) step.action();
                break;
        }
        // Disarmed so that the next wait computes its own deadline; the loop goes on in the same
        // pass until a wait blocks.
        s.stepArmed = false;
        ++s.next;
    }
    return true;
}

void SequenceScheduler::run(double now, long frame) {
    // Index loops: actions may start new sequences, which wait for the next pass.
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since an action that adds a sequence can reallocate the vector.
        auto s = sequences_[i];
        if (advance(*s, now, frame)) s->stopped = true;
    }
    std::erase_if(sequences_, [](auto& s) { return s->stopped; });

    // Counted after the sequences ran, so an invocation they added can fire in this same pass if
    // it is due.
    size_t invCount = invocations_.size();
    for (size_t i = 0; i < invCount; ++i) {
        auto inv = invocations_[i];
        if (inv->cancelled || inv->ownerLife.expired()) {
            inv->cancelled = true;
            continue;
        }
        if (now + kTimeTolerance < inv->deadline) continue;
        // Settled before the action runs, so a one-shot no longer counts as invoking inside its
        // own action and a repeating one can cancel itself there. With deadline 2.0 and period
        // 0.5, a pass at 2.1 moves the deadline to 2.5; a late pass at 5.0 moves it to 5.0, so no
        // backlog builds up.
        if (inv->period < 0)
            inv->cancelled = true;
        else
            inv->deadline = std::max(inv->deadline + std::max(inv->period, 1e-6), now);
        if (inv->action) inv->action();
    }
    std::erase_if(invocations_, [](auto& i) { return i->cancelled; });
}

}  // namespace hh
