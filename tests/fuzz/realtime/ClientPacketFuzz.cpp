// The client's half of the packet fuzz target: everything a server could send reaches a
// client in a room through a transport the target scripts.
#include <cstdlib>
#include <deque>

#include "FuzzTargets.h"
#include "platform/net/client/RealtimeClient.h"
#include "platform/net/protocol/Batching.h"

namespace hh::fuzz {
namespace {

using namespace hh::net;

// Plays the server's side of the connection from a queue. Whatever `arrive` stores is handed over
// in the same order at the next poll, so the caller decides what one pump of the client sees.
class ScriptedTransport final : public ClientTransport {
  public:
    // Succeeds at once, but the client learns of it as an event, so it needs a pump before it
    // counts as connected.
    bool connect(const std::string&, uint16_t) override {
        arrive(TransportEvent::Kind::Connected, "");
        return true;
    }
    void disconnect() override {}
    void send(uint8_t, std::string_view, bool) override {}
    // The events are moved out, so the queue must be cleared or the next poll would deliver
    // emptied ones again.
    void poll(std::vector<TransportEvent>& out) override {
        for (auto& e : queue_) out.push_back(std::move(e));
        queue_.clear();
    }
    uint32_t roundTripMs() const override { return 0; }

    void arrive(TransportEvent::Kind kind, std::string data, uint8_t channel = kChannelReliable) {
        queue_.push_back({kind, channel, std::move(data), true});
    }
    // Wraps a message in the same framing a real packet has. With SIZE_MAX as the limit it is
    // never split, so the first packet holds all of it.
    template <class M>
    void arrive(const M& message) {
        PacketBuilder b(SIZE_MAX);
        b.append(encodeMessage(message));
        arrive(TransportEvent::Kind::Received, b.take().front());
    }

  private:
    std::deque<TransportEvent> queue_;
};

class Sink final : public NetworkedObject {
  public:
    void receiveRpc(const std::string&, const Value::Array& args, const RpcSender&) override {
        calls += args.size();
    }
    void writeStream(StreamWriter& w) override { w.write(int32_t{1}); }
    // Drains the record whatever the packet put there, so the reader meets every byte of a damaged
    // stream.
    void readStream(StreamReader& r) override {
        while (r.remaining() > 0) r.readInt();
    }
    SendMode sendMode() const override { return SendMode::Unreliable; }
    size_t calls = 0;
};

// Gives the client real objects to attach views to, so that calls and streams in the input reach a
// receiver.
class Host final : public ObjectHost {
  public:
    std::vector<NetworkedObject*> createObject(const std::string&, Float3, float,
                                               const Value&) override {
        // A deque keeps earlier elements in place when it grows, so pointers already returned stay
        // valid; a vector could move them.
        objects.emplace_back();
        return {&objects.back()};
    }
    // The object stays in `objects` until the Host goes, so a pointer the client might still hold
    // does not dangle.
    void destroyObject(uint32_t) override {}
    void loadScene(const std::string& s) override { scene = s; }
    std::string activeScene() const override { return scene; }
    std::deque<Sink> objects;
    std::string scene = "Level";
};

}  // namespace

// Builds a fresh client for each input, so nothing carries over from one input to the next and a
// failing input can be replayed by itself.
void clientReceives(std::string_view packet, bool streamChannel) {
    ManualClock clock(1000);
    auto owned = std::make_unique<ScriptedTransport>();
    // Taken before the move below: the client owns the transport from then on, and this reference
    // is how the script keeps feeding it.
    ScriptedTransport& transport = *owned;
    // Declared before the client, so it is destroyed after it and the pointer given to
    // setObjectHost stays good.
    Host host;
    RealtimeClient client({}, std::move(owned), clock);
    client.setObjectHost(&host);
    client.connect("fuzz", 1);
    client.pump();
    // The three set-up messages are handled in this order by one pump: welcome, then the room with
    // actor 1 as this client, then actor 2's object with view 2001.
    transport.arrive(msg::Welcome{"me", 0, 0});
    msg::Joined joined;
    joined.room = "r";
    joined.actor = 1;
    joined.master = 1;
    joined.scene = "Level";
    joined.players = {{1, "me", "me", {}}, {2, "other", "other", {}}};
    transport.arrive(joined);
    transport.arrive(msg::Instantiated{2, "Thing", {{2001, 2}}, 0, 0, 0, 0, 0, {"\xc0"}});
    client.pump();
    // The client's own object. As actor 1 it is expected to get view 1001, which the check below
    // relies on.
    client.instantiate("Mine", {}, 0);
    // The set-up must hold, or inputs would only ever meet a client outside any room.
    if (!client.inRoom() || !client.hasView(2001) || !client.hasView(1001)) std::abort();
    transport.arrive(TransportEvent::Kind::Received, std::string(packet),
                     streamChannel ? kChannelStream : kChannelReliable);
    // The clock moves only by hand, so without this no time would pass between the set-up and the
    // tick.
    clock.advance(200);
    client.pump();
    client.sendTick();
    client.disconnect();
}

}  // namespace hh::fuzz
