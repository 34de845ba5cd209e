#pragma once

#include <cstddef>

#include "character/net/records/CharacterRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

class Rigidbody2D;

// Streams a character's body from its owner (the record records::kBodyView): position, then
// velocity, angular velocity and size when switched on. A remote copy eases its body 40% of the way
// to the last received position every physics step, and turns kinematic (shown idle) after 3600
// steps without a state.
class BodyReplicationView : public Component, public StreamObserver {
    HH_COMPONENT(BodyReplicationView)
  public:
    static constexpr int kIdleSteps = 3600;
    static constexpr float kFollowFraction = 0.4f;
    static constexpr float kSmallestSize = 0.05f, kLargestSize = 10.0f;

    void start() override;
    void fixedStep() override;
    void visitFields(FieldVisitor& v) override;

    void write(net::StreamWriter& out) const;
    void read(net::StreamReader& in);
    void writeStream(net::StreamWriter& writer) override { write(writer); }
    void readStream(net::StreamReader& reader) override { read(reader); }

    // Settings.
    bool synchronizeVelocity = records::switchDefault(records::kBodyView, "synchronizeVelocity");
    bool synchronizeAngularVelocity =
        records::switchDefault(records::kBodyView, "synchronizeAngularVelocity");
    bool synchronizeScale = records::switchDefault(records::kBodyView, "synchronizeScale");
    bool teleportEnabled = false;
    float teleportIfDistanceGreaterThan = 1;

    // State.
    int count = 0;                  // physics steps since the last received state
    bool TongBu = true;             // the body follows the received state
    Vec2 velocitytongbu;            // last received velocity
    float anglevelocitytongbu = 0;  // last received angular velocity
    Vec2 receivedPosition;
    bool hasReceived = false;

  private:
    Rigidbody2D* body() const;
    bool isRemoteCopy() const;
};

}  // namespace hh
