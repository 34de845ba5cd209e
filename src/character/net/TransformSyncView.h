#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

// Streams an object's world position from its owner. Remote copies take the received position
// while the component is enabled; switched off, the object follows its local parent instead
// (a hook anchor riding a moving part that every device animates itself).
class TransformSyncView : public Component, public StreamObserver {
    HH_COMPONENT(TransformSyncView)
  public:
    void fixedStep() override;
    void visitFields(FieldVisitor& v) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;

    Vec2 receivedPosition;
    bool hasReceived = false;

  private:
    bool remoteCopy() const;
};

}  // namespace hh
