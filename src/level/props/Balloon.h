#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class LineRenderer;
class NetworkView;
class Rigidbody2D;

// A balloon on a string, tied to its character's body. It pops when it bumps into a character
// with something pointed stuck on it, and is back 4 s later; its owner's copy decides, and the
// buffered calls on the character let a later player see the same.
class Balloon : public Component {
    HH_COMPONENT(Balloon)
  public:
    void onEnable() override;
    void frameStep() override;
    void onCollisionEnter(const Collision2D& collision) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kBallonExplode{"BallonExplode"};
    static constexpr RemoteCall<> kBackballonagain{"Backballonagain"};
    static constexpr float kBackSeconds = 4;

    void BallonExplode();
    void Backballonagain();

    Ref<LineRenderer> LR;
    Ref<Rigidbody2D> targetRB;
    Ref<Rigidbody2D> myRB;
    bool Explode = false;
    std::string Boom;

  private:
    bool listening_ = false;
    // Shown with its character: the clone's balloon waits, hidden, while the clone is closed.
    bool withCharacter_ = true;
    NetworkView* characterView() const;
    bool characterShown() const;
    void apply();
};

}  // namespace hh
