#pragma once

#include <functional>
#include <memory>

#include "VoiceClient.h"
#include "platform/core/World.h"

namespace hh {

// A World's voice chat: where the relay is, which microphone and speaker to use (none in
// headless runs), and the level's voice client.
class VoiceService final : public WorldService {
  public:
    using DeviceFactory = std::function<std::unique_ptr<VoiceAudioDevice>()>;

    explicit VoiceService(World&) {}

    void configure(net::voice::VoiceEndpoint endpoint) { endpoint_ = std::move(endpoint); }
    const net::voice::VoiceEndpoint& endpoint() const { return endpoint_; }
    void setDeviceFactory(DeviceFactory factory) { factory_ = std::move(factory); }

    // A new client (a level's voice controller makes one with a fresh identity).
    net::voice::VoiceClient& open();
    void close() { client_.reset(); }
    net::voice::VoiceClient* client() { return client_.get(); }

  private:
    net::voice::VoiceEndpoint endpoint_;
    DeviceFactory factory_;
    std::unique_ptr<net::voice::VoiceClient> client_;
};

}  // namespace hh
