// Fuzz target for everything that decodes bytes from the network: packet framing, values,
// stream records, every wire message, the room server's handling of a whole packet and the
// client's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/protocol/Wire.h"
#include "services/realtime/RoomServer.h"

namespace {

class NullSink final : public hh::net::PacketSink {
  public:
    void send(hh::net::PeerId, uint8_t, std::string_view, bool) override {}
    void disconnect(hh::net::PeerId) override {}
    uint32_t roundTripMs(hh::net::PeerId) const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hh::net::forEachMessage(bytes, 1 << 20, [](std::string_view m) {
        hh::net::WireReader r(m);
        r.u8();
        r.varint();
        r.value();
        r.str();
    });
    hh::net::decodeValue(bytes);
    auto decodeAs = [&](auto* message) {
        std::remove_pointer_t<decltype(message)> m;
        hh::net::decodeMessage(bytes, m);
    };
    hh::net::msg::ToServer::forEach(decodeAs);
    hh::net::msg::ToClient::forEach(decodeAs);
    hh::net::StreamDecoder decoder;
    decoder.decode(bytes);
    decoder.decode(bytes);

    // A server that has welcomed one guest into a room gets the input as its next packet.
    NullSink sink;
    hh::net::ManualClock clock;
    hh::realtime::ServerSettings settings;
    settings.allowGuests = true;
    hh::realtime::RoomServer server(settings, sink, clock);
    server.peerConnected(1, "fuzz");
    hh::net::PacketBuilder setup(SIZE_MAX);
    setup.append(hh::net::encodeMessage(
        hh::net::msg::Hello{hh::net::kProtocolVersion, "1.0", "fuzz", "", "fuzzer", 0}));
    setup.append(hh::net::encodeMessage(hh::net::msg::CreateRoom{"room", 4, 3, {}, {}}));
    for (auto& p : setup.take()) server.peerReceived(1, 0, p, true);
    uint8_t channel = size > 0 ? data[0] & 1 : 0;
    server.peerReceived(1, channel, bytes, size > 0 && (data[0] & 2));
    server.service(clock.nowMs());
    server.peerDisconnected(1);

    hh::fuzz::clientReceives(bytes, channel == 1);
    return 0;
}
