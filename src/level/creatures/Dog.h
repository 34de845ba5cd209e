#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animator;
class FixedJoint2D;
class LineRenderer;
class PlayerController;
class Rigidbody2D;

// A dog on a chain: it chases free characters within 6 units of it, bites and holds one until
// a hammer blow frees it, the character breaks free, or the hold loses its body. Placed in the
// level as a networked object run by the room's host; the others follow its pose and calls.
// Every dog takes its place in the level board's list when it becomes active, in scene order,
// so a dog's number means the same dog everywhere.
class Dog : public Component {
    HH_COMPONENT(Dog)
  public:
    void onEnable() override;
    void awake() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    // Joins the dog to `character`'s body (the bite as every copy shows it).
    void holdCharacter(PlayerController& character);
    // Undoes the bite on this copy: joints gone, body collider back, chain slack.
    void letGo();
    // The character the bite holds, if any.
    PlayerController* heldCharacter() const;
    // The remote-call handler: lets go and frees the character it held.
    void ReleaseHim();
    int state() const;

    int layer = 0;  // layer mask of the characters it looks for
    Ref<Rigidbody2D> RB;
    Ref<Animator> myani;
    Ref<FixedJoint2D> fixedjoint2d;
    Ref<LineRenderer> LR;
    Ref<GameObject> Goulian;
    bool keyaoren = true;
    int dogID = -1;

    static constexpr float kSight = 6;
    static constexpr float kChain = 6;

  private:
    void setState(int s);
    void setPostFrequency(float hertz);
    void setBodyCollider(bool on);
    void destroyFixedJoints();
    void pauseBiting();
    void ownerStep();
    void blow(Collider2D& hammer);
    void sendRelease();
};

}  // namespace hh
