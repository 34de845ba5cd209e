#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class Rigidbody2D;

// A thrown bomb. The thrower's copy decides: it goes off 2 s after the throw, at once when it
// touches another blast or bumps into a brick, and a hammer knocks it away. Every copy shows
// the blast; the thrower removes the bomb half a second later.
class zhadan : public Component {
    HH_COMPONENT(zhadan)
  public:
    void awake() override;
    void start() override;
    void onTriggerEnter(Collider2D& other) override;
    void onCollisionEnter(const Collision2D& contact) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kBoomDilei{"BoomDilei"};
    static constexpr float kFuseSeconds = 2;
    static constexpr float kBlastSeconds = 0.5f;
    static constexpr float kHammerPush = 5;

    void Boom();
    void BoomDilei();
    void Hideboom();

    std::string boom;
    bool hasexplode = false;
    Ref<Rigidbody2D> RB;

  private:
    // The bomb's body and its ring both meet a hammer's zone: one blow knocks once.
    const Collider2D* lastHammer_ = nullptr;  // compared, never followed
    long lastKnockStep_ = -1;
    bool ownedHere() const;
    void knockedBy(Collider2D& hammer);
};

}  // namespace hh
