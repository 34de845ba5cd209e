#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class RelativeJoint2D;
class Rigidbody2D;

// A rolling sea urchin: whoever touches it sticks to it until more than 4.5 units away. Run by
// its owner; the holds travel as buffered calls naming the character ("BiteHim") and the hold's
// number ("ReleaseHim"), which is its place in `Allfix` on every copy.
class Haidan : public Component {
    HH_COMPONENT(Haidan)
  public:
    void awake() override;
    void start() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    void BiteHim(const std::string& userId, bool isMain);
    void ReleaseHim(int id);
    int holding() const;  // joints that still exist

    Ref<Rigidbody2D> RB;
    Ref<RelativeJoint2D> fix;
    std::vector<Ref<RelativeJoint2D>> Allfix;
    std::vector<Ref<Collider2D>> players;
    bool gun = false;
    float A1 = 180;
    int suiji = 0;

    static constexpr float kLetGoDistance = 4.5f;

  private:
    // A hold whose character this copy has not seen yet (a newcomer replays the holds before
    // the characters have appeared); its place in `Allfix` is kept so the numbers still agree.
    struct PendingHold {
        size_t slot;
        std::string userId;
        bool isMain;
    };
    RelativeJoint2D& join(Rigidbody2D& body);
    bool reproduce(const PendingHold& hold);
    std::vector<PendingHold> pending_;
    bool holds(const Collider2D& c) const;
    void roll();
    void checkHolds();
};

}  // namespace hh
