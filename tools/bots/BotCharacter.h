#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WalkingCharacter.h"
#include "platform/net/client/RealtimeClient.h"

namespace hh::bots {

// What one bot thread counts.
struct Counters {
    uint64_t events = 0;       // calls and stream records taken in
    uint64_t streamReads = 0;  // stream records read by remote copies
    std::vector<uint32_t> latencyUs;
    uint64_t connectFailed = 0;    // the transport could not even start a connection
    uint64_t disconnected = 0;     // lost or refused connections, connect timeouts included
    uint64_t opFailed = 0;         // operations the server refused while measuring
    uint64_t gatheringFailed = 0;  // ... before: mostly joins that beat their room's creation
    uint64_t notInRoom = 0;        // bots without a room at the end
    bool measuring = false;
    // When the thread learned that datagrams had arrived: latency ends here, not when the
    // thread got round to a given client.
    uint64_t wakeUs = 0;
};

// A character as the bots stream it (see writeWalkingCharacter).
class BotCharacter final : public net::NetworkedObject {
  public:
    BotCharacter(Counters& c, int seed) : counters_(c), phase_(seed * 0.37) {}
    void receiveRpc(const std::string& method, const net::Value::Array& args,
                    const net::RpcSender&) override {
        if (method != "Ping" || args.empty()) return;
        ++counters_.events;
        auto sent = static_cast<uint64_t>(args[0].asLong());
        if (counters_.wakeUs >= sent)
            counters_.latencyUs.push_back(static_cast<uint32_t>(counters_.wakeUs - sent));
    }
    void writeStream(net::StreamWriter& w) override { writeWalkingCharacter(w, ++ticks, phase_); }
    void readStream(net::StreamReader& r) override {
        ++counters_.events;
        ++counters_.streamReads;
        while (r.remaining() > 0) r.readFloat();
    }
    net::SendMode sendMode() const override { return net::SendMode::UnreliableOnChange; }
    uint64_t ticks = 0;

  private:
    Counters& counters_;
    double phase_;
};

// The bot's world: remote characters are built on demand; no scenes.
class BotHost final : public net::ObjectHost, public net::RealtimeListener {
  public:
    explicit BotHost(Counters& c) : counters(c) {}
    std::vector<net::NetworkedObject*> createObject(const std::string&, net::Float3, float,
                                                    const net::Value&) override {
        objects.push_back(
            std::make_unique<BotCharacter>(counters, static_cast<int>(objects.size())));
        return {objects.back().get()};
    }
    void destroyObject(uint32_t) override {}
    void loadScene(const std::string& s) override { scene = s; }
    std::string activeScene() const override { return scene; }
    void onDisconnected(int32_t code) override {
        ++counters.disconnected;
        lastDisconnectCode = code;
    }
    void onOperationFailed(net::Op op, int32_t code, const std::string&) override {
        // Joining before the creator's room exists is part of gathering, not a fault.
        ++(counters.measuring ? counters.opFailed : counters.gatheringFailed);
        lastFailedOp = op;
        lastFailedCode = code;
    }

    Counters& counters;
    std::vector<std::unique_ptr<BotCharacter>> objects;
    std::string scene;
    int32_t lastDisconnectCode = 0;
    net::Op lastFailedOp{};
    int32_t lastFailedCode = 0;
};

}  // namespace hh::bots
