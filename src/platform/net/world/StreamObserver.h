#pragma once

#include "platform/net/protocol/StreamCodec.h"

namespace hh {

// A component whose state travels in its object's stream. The owner's copy writes at every
// send tick; every other copy reads the same values in the same order.
class StreamObserver {
  public:
    virtual ~StreamObserver() = default;
    virtual void writeStream(net::StreamWriter& writer) = 0;
    virtual void readStream(net::StreamReader& reader) = 0;
};

}  // namespace hh
