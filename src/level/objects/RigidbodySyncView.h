#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

class Rigidbody2D;

// Streams a body's pose and motion from its owner: position, rotation, velocity and angular
// velocity. Remote copies keep simulating (so a character can still push them between
// messages) and are pulled onto the owner's pose, which they extrapolate with the received
// velocity; a copy farther than `teleportDistance` jumps there. Values that are not finite are
// dropped.
class RigidbodySyncView : public Component, public StreamObserver {
    HH_COMPONENT(RigidbodySyncView)
  public:
    void fixedStep() override;
    void visitFields(FieldVisitor& v) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;

    float teleportDistance = 2;
    float follow = 0.4f;  // share of the gap closed per physics step

    Vec2 receivedPosition;
    float receivedRotation = 0;
    Vec2 receivedVelocity;
    float receivedAngularVelocity = 0;
    bool hasReceived = false;

  private:
    Rigidbody2D* body() const;
    bool remoteCopy() const;
    bool fresh_ = false;  // a message arrived since the last step
};

}  // namespace hh
