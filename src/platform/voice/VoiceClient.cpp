/*
 * Keeps a player in a voice room by talking to a relay over UDP, with network, codec and mixing
 * work done on one client thread. Public calls leave requests in the Engine under its mutex or set
 * flags; the thread picks them up, moves from Idle through AskingToken and Joining to Joined, and
 * queues events and counters for takeEvents and stats. While joined, a tick sends the microphone's
 * frames and mixes one frame per talker for the speaker. init has to succeed first, since
 * enterRoom does nothing without an engine.
 */
#include "VoiceClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "JitterBuffer.h"
#include "OpusCodec.h"
#include "VoiceProtocol.h"
#include "platform/net/protocol/Wire.h"

namespace hh::net::voice {
namespace {

using Clock = std::chrono::steady_clock;

// Taken from the steady clock, so setting the system time cannot disturb the timeouts. Only the
// difference between two values has a meaning.
uint64_t nowMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

// A request is sent at most 6 times, 500 ms apart, so a silent relay makes the entry fail about 3
// s after the first send. Asking for the token and joining are counted separately.
constexpr uint64_t kRetryMs = 500;
constexpr int kAttempts = 6;
// Measured from the last packet of any kind, so running speech needs no keepalives.
constexpr uint64_t kKeepaliveMs = 2000;
// The speaker is fed ahead by at most this much, so the delay does not build up.
constexpr size_t kMaxQueuedSamples = kSampleRate * 80 / 1000;

}  // namespace

// Everything the client thread owns; the game's thread reaches it only through `mutex`.
struct VoiceClient::Engine {
    VoiceAudioDevice* device;  // null on a machine without one: rooms work, sound does not
    int socket = -1;
    std::string identity;
    OpusFrameEncoder encoder;

    std::mutex mutex;  // guards the requests and the events below
    bool enterAsked = false, exitAsked = false;
    VoiceEndpoint endpoint;
    std::string roomName, voiceRoom;
    std::vector<VoiceEvent> events;
    VoiceStats stats;

    // Moves one step with each relay answer; leaving, a refusal or too many attempts puts it back
    // to Idle. From here down the fields belong to the client thread and are used without the
    // lock.
    enum class State { Idle, AskingToken, Joining, Joined } state = State::Idle;
    sockaddr_in relay{};
    uint32_t requestId = 0, memberId = 0, sequence = 0;
    std::string token;
    int attempts = 0;
    uint64_t lastSendMs = 0, nextTickMs = 0;
    std::vector<int16_t> captured;
    // Sequence numbers and decoder history belong to one stream, so every talker has its own
    // buffer and decoder.
    struct Talker {
        std::string identity;
        JitterBuffer jitter;
        OpusFrameDecoder decoder;
    };
    std::map<uint32_t, std::unique_ptr<Talker>> talkers;

    explicit Engine(VoiceAudioDevice* d) : device(d) {}
    ~Engine() {
        if (socket >= 0) close(socket);
    }

    // Takes the mutex itself, and a std::mutex cannot be locked twice by one thread, so never call
    // this with the lock held.
    void event(VoiceEvent e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }
    // Does not wait: a datagram the socket cannot take now is dropped, and the time is recorded
    // all the same. Requests are repeated by retry, lost audio is left to concealment.
    void send(std::string_view data) {
        sendto(socket, data.data(), data.size(), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&relay), sizeof relay);
        lastSendMs = nowMs();
    }
    // Takes the first IPv4 address, to match the socket that init opens. The lookup can block, and
    // ticks wait for it because it runs on the client thread.
    bool resolve(const VoiceEndpoint& e) {
        addrinfo hints{}, *found = nullptr;
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        if (getaddrinfo(e.host.c_str(), std::to_string(e.port).c_str(), &hints, &found) != 0)
            return false;
        // Copied out, because freeaddrinfo releases the list that holds it.
        relay = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
        freeaddrinfo(found);
        return true;
    }

    void sendTokenRequest() {
        WireWriter w(static_cast<uint8_t>(Op::TokenRequest));
        w.u32(requestId).str(endpoint.ticket).str(endpoint.guestId).str(roomName).str(voiceRoom);
        w.str(identity);
        std::string bytes = w.take();
        // Short requests are filled with zero bytes up to the protocol's minimum size.
        if (bytes.size() < kMinTokenRequestBytes) bytes.resize(kMinTokenRequestBytes, '\0');
        send(bytes);
    }
    void sendJoin() { send(WireWriter(static_cast<uint8_t>(Op::Join)).str(token).take()); }

    // Can be called in any state. The relay is told only if the room was really joined, and the
    // left event comes only if there was something to leave, so a second call stays silent.
    void leaveRoom(bool tell) {
        if (tell && state == State::Joined)
            send(WireWriter(static_cast<uint8_t>(Op::Leave)).u32(memberId).take());
        bool was = state != State::Idle;
        state = State::Idle;
        talkers.clear();
        captured.clear();
        if (was) event(VoiceEvent::left());
    }
    // A successful entry reports code 0. The codes -1 and -2 are set by the callers here, while a
    // refusal passes on the relay's own code.
    void failEntry(int code, std::string why) {
        state = State::Idle;
        event(VoiceEvent::entered(code, std::move(why)));
    }

    void takeRequests(std::atomic<bool>& entered) {
        bool enter = false, exit = false;
        {
            // Swapping with false takes each request exactly once. The lock ends with this block,
            // because leaveRoom and failEntry lock again to queue their events.
            std::lock_guard lock(mutex);
            std::swap(enter, enterAsked);
            std::swap(exit, exitAsked);
        }
        if (exit) {
            leaveRoom(true);
            // exitRoom has cleared this already, but a join answered in between may have set it
            // again.
            entered = false;
        }
        if (!enter) return;
        // Entering while in a room, or halfway into one, drops that first.
        leaveRoom(true);
        if (!resolve(endpoint)) {
            failEntry(-1, "voice relay address not found: " + endpoint.host);
            return;
        }
        // A new number for each entry lets handle ignore late answers to an earlier one.
        ++requestId;
        state = State::AskingToken;
        attempts = 1;
        sendTokenRequest();
    }

    void retry(std::atomic<bool>& entered) {
        uint64_t now = nowMs();
        if (state == State::Joined) {
            if (now - lastSendMs >= kKeepaliveMs)
                send(WireWriter(static_cast<uint8_t>(Op::Keepalive)).u32(memberId).take());
            return;
        }
        if (state == State::Idle || now - lastSendMs < kRetryMs) return;
        // The first send counted as attempt 1, so five repeats follow before the seventh count
        // gives up.
        if (++attempts > kAttempts) {
            failEntry(-2, "voice relay does not answer");
            entered = false;
            return;
        }
        state == State::AskingToken ? sendTokenRequest() : sendJoin();
    }

    void receive(std::atomic<bool>& entered) {
        char buffer[2048];
        // The limit keeps heavy traffic from holding up the tick; what is left waits in the socket
        // for the next pass.
        for (int budget = 256; budget > 0; --budget) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            ssize_t n = recvfrom(socket, buffer, sizeof buffer, 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0) return;
            if (from.sin_addr.s_addr != relay.sin_addr.s_addr || from.sin_port != relay.sin_port)
                continue;  // only the relay speaks to us
            handle(std::string_view(buffer, static_cast<size_t>(n)), entered);
        }
    }

    // An answer counts only in the state that waits for it. If a repeated token request brings two
    // tokens, the second finds the state at Joining and is ignored.
    void handle(std::string_view data, std::atomic<bool>& entered) {
        WireReader r(data);
        auto op = static_cast<Op>(r.u8());
        if (op == Op::Token && state == State::AskingToken) {
            uint32_t id = r.u32();
            std::string t = r.str(1024);
            if (!r.ok() || id != requestId) return;
            token = std::move(t);
            state = State::Joining;
            attempts = 1;
            sendJoin();
        } else if (op == Op::Refused) {
            uint32_t id = r.u32();
            auto code = static_cast<int>(r.zigzag());
            std::string text = r.str(256);
            // Id 0 names no particular request and is accepted at any time; another id must match
            // the current entry.
            if (!r.ok() || (id != 0 && id != requestId)) return;
            if (state == State::Joined) {
                // The relay has ended the stay itself, so no Leave is sent back.
                leaveRoom(false);
            } else if (state != State::Idle) {
                failEntry(code, text);
            }
            entered = false;
        } else if (op == Op::Joined && state == State::Joining) {
            uint32_t id = r.u32();
            uint64_t count = r.varint();
            VoiceEvent members = VoiceEvent::members(1);
            // The count comes from the packet, so the loop also stops at 256 entries or at the
            // first failed read.
            for (uint64_t i = 0; i < count && i < 256 && r.ok(); ++i) {
                uint32_t talker = r.u32();
                std::string who = r.str(32);
                addTalker(talker, who);
                members.identities.push_back(who);
            }
            // A message cut short leaves the state at Joining, and retry sends the join again.
            if (!r.ok()) return;
            memberId = id;
            state = State::Joined;
            entered = true;
            event(VoiceEvent::entered(0));
            if (!members.identities.empty()) event(std::move(members));
        } else if (op == Op::Members && state == State::Joined) {
            int what = r.u8();
            uint64_t count = r.varint();
            VoiceEvent members = VoiceEvent::members(what);
            for (uint64_t i = 0; i < count && i < 256 && r.ok(); ++i) {
                uint32_t talker = r.u32();
                std::string who = r.str(32);
                // Kind 1 adds members and kind 2 removes them; other kinds change nothing and
                // raise no event.
                if (what == 1) addTalker(talker, who);
                if (what == 2) talkers.erase(talker);
                members.identities.push_back(who);
            }
            if (r.ok() && (what == 1 || what == 2)) event(std::move(members));
        } else if (op == Op::Audio && state == State::Joined) {
            uint32_t talker = r.u32();
            uint32_t seq = r.u32();
            std::string_view payload = r.rest();
            auto it = talkers.find(talker);
            // Audio from a talker not yet announced, or already gone, is dropped.
            if (!r.ok() || payload.empty() || it == talkers.end()) return;
            it->second->jitter.push(seq, std::string(payload));
            std::lock_guard lock(mutex);
            ++stats.packetsReceived;
        }
    }

    // An id that is already known gets a fresh buffer and decoder, so nothing of the earlier
    // stream is carried over.
    void addTalker(uint32_t id, const std::string& who) {
        auto t = std::make_unique<Talker>();
        t->identity = who;
        talkers[id] = std::move(t);
    }

    // One 20 ms step: a frame of the microphone out, a frame of every talker in.
    void tick(bool mic, bool speaker) {
        if (state != State::Joined) return;
        if (mic && device) {
            int16_t chunk[kFrameSamples];
            size_t n;
            while ((n = device->readCapture(chunk, kFrameSamples)) > 0)
                captured.insert(captured.end(), chunk, chunk + n);
            // Never more than a few frames behind: a stalled thread drops old sound.
            size_t keep = kFrameSamples * 5;
            // Five frames are 100 ms, or 4800 samples at 48 kHz. With 6000 waiting, the oldest
            // 1200 go.
            if (captured.size() > keep)
                captured.erase(captured.begin(),
                               captured.end() - static_cast<std::ptrdiff_t>(keep));
            // Only whole frames are encoded; the rest stays in captured for the next tick.
            while (captured.size() >= static_cast<size_t>(kFrameSamples)) {
                std::string packet = encoder.encode(captured.data());
                captured.erase(captured.begin(), captured.begin() + kFrameSamples);
                // Skipped before a sequence number is used, so a failed encode does not look like
                // a lost packet to the listeners.
                if (packet.empty()) continue;
                send(WireWriter(static_cast<uint8_t>(Op::Audio))
                         .u32(memberId)
                         .u32(sequence++)
                         .raw(packet)
                         .take());
                std::lock_guard lock(mutex);
                ++stats.framesSent;
            }
        } else {
            // Sound from before the microphone was turned off must not go out when it is turned on
            // again.
            captured.clear();
        }
        // Summed in 32 bits, since two loud talkers can already exceed 16: 30000 + 10000 = 40000,
        // which the clamp below brings to 32767.
        int32_t mix[kFrameSamples] = {};
        int16_t frame[kFrameSamples];
        bool any = false;
        uint64_t played = 0, concealed = 0;
        for (auto& [id, t] : talkers) {
            bool was = t->jitter.talking();
            std::string packet;
            auto next = t->jitter.pop(packet);
            // pop may start or end a burst, and the change is reported once: 5 when the talker
            // starts, 6 when the talker stops.
            if (was != t->jitter.talking()) event(VoiceEvent::members(was ? 6 : 5, {t->identity}));
            if (next == JitterBuffer::Next::Silent) continue;
            if (next == JitterBuffer::Next::Packet) {
                // The result can be ignored, because a broken packet leaves silence in the frame.
                t->decoder.decode(packet, frame);
                ++played;
            } else {
                t->decoder.conceal(frame);
                ++concealed;
            }
            any = true;
            for (int i = 0; i < kFrameSamples; ++i) mix[i] += frame[i];
        }
        {
            std::lock_guard lock(mutex);
            stats.framesPlayed += played;
            stats.framesConcealed += concealed;
        }
        // Checked only after every buffer was popped, so with the speaker off the streams keep
        // moving and the talking events still arrive. If enough sound is queued already, this mix
        // is dropped to hold the delay down.
        if (!speaker || !any || !device || device->queuedPlayback() > kMaxQueuedSamples) return;
        for (int i = 0; i < kFrameSamples; ++i)
            frame[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
        device->queuePlayback(frame, kFrameSamples);
        std::lock_guard lock(mutex);
        stats.samplesPlayed += kFrameSamples;
    }
};

VoiceClient::VoiceClient(std::unique_ptr<VoiceAudioDevice> device) : device_(std::move(device)) {}

VoiceClient::~VoiceClient() {
    stopping_ = true;
    // The thread uses the device and the engine, so it has to end before the device is stopped and
    // the members are destroyed.
    if (thread_.joinable()) thread_.join();
    if (device_) {
        device_->stopCapture();
        device_->stopPlayback();
    }
}

// A second call returns true and keeps the first identity. The engine is stored only once encoder
// and socket exist, so after a failure init can be called again.
bool VoiceClient::init(const std::string&, const std::string& identity, std::string& error) {
    if (engine_) return true;
    auto engine = std::make_unique<Engine>(device_.get());
    if (!engine->encoder.ok()) {
        error = "Opus encoder unavailable";
        return false;
    }
    engine->socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (engine->socket < 0) {
        error = "no UDP socket";
        return false;
    }
    engine->identity = identity;
    // Has to be in place before the thread starts, which reads it at once.
    engine_ = std::move(engine);
    thread_ = std::thread([this] {
        Engine& e = *engine_;
        e.nextTickMs = nowMs();
        while (!stopping_) {
            uint64_t now = nowMs();
            int wait = e.nextTickMs > now ? static_cast<int>(e.nextTickMs - now) : 0;
            pollfd readable{e.socket, POLLIN, 0};
            // Waits for a packet until the next tick is due, but at most 5 ms, because new
            // requests do not wake the poll.
            poll(&readable, 1, std::min(wait, 5));
            e.takeRequests(entered_);
            e.receive(entered_);
            e.retry(entered_);
            // Read again, since the steps above may have taken time.
            now = nowMs();
            if (now < e.nextTickMs) continue;
            // A late thread catches up by one tick, not by a burst.
            e.nextTickMs = std::max(e.nextTickMs + kFrameMs, now);
            e.tick(micWanted_, speakerWanted_);
        }
        // Runs on the client thread after the loop, so the relay hears of the departure before the
        // destructor goes on.
        e.leaveRoom(true);
    });
    return true;
}

// Only leaves a request; the outcome comes later as an event. The newest request wins: this
// cancels a pending exit, which loses nothing because entering leaves the old room first.
void VoiceClient::enterRoom(const VoiceEndpoint& endpoint, const std::string& roomName,
                            const std::string& voiceRoomId) {
    if (!engine_) return;
    std::lock_guard lock(engine_->mutex);
    engine_->endpoint = endpoint;
    engine_->roomName = roomName;
    engine_->voiceRoom = voiceRoomId;
    engine_->enterAsked = true;
    engine_->exitAsked = false;
}

void VoiceClient::exitRoom() {
    // The microphone stops here and now, not on the client thread's next step.
    enableMic(false);
    entered_ = false;
    if (!engine_) return;
    std::lock_guard lock(engine_->mutex);
    engine_->exitAsked = true;
    engine_->enterAsked = false;
}

// Runs the device on the caller's thread, while micWanted_ tells the tick whether to read it. If
// there is no device or it does not start, the wish is taken back and an event carries the reason,
// provided init has run.
void VoiceClient::enableMic(bool on) {
    micWanted_ = on;
    std::string error = "没有音频设备";
    if (!device_) {
        if (on && engine_) engine_->event(VoiceEvent::deviceProblem("麦克风不可用: " + error));
        micWanted_ = false;
        return;
    }
    if (!on) {
        device_->stopCapture();
    } else if (!device_->startCapture(error)) {
        micWanted_ = false;
        if (engine_) engine_->event(VoiceEvent::deviceProblem("麦克风不可用: " + error));
    }
}

// Works like enableMic, for playback.
void VoiceClient::enableSpeaker(bool on) {
    speakerWanted_ = on;
    std::string error = "没有音频设备";
    if (!device_) {
        if (on && engine_) engine_->event(VoiceEvent::deviceProblem("扬声器不可用: " + error));
        speakerWanted_ = false;
        return;
    }
    if (!on) {
        device_->stopPlayback();
    } else if (!device_->startPlayback(error)) {
        speakerWanted_ = false;
        if (engine_) engine_->event(VoiceEvent::deviceProblem("扬声器不可用: " + error));
    }
}

std::vector<VoiceEvent> VoiceClient::takeEvents() {
    std::vector<VoiceEvent> out;
    if (!engine_) return out;
    std::lock_guard lock(engine_->mutex);
    // Swapping hands over the whole queue in order and leaves it empty, so each event is delivered
    // once and the lock is held only briefly.
    out.swap(engine_->events);
    return out;
}

VoiceStats VoiceClient::stats() const {
    if (!engine_) return {};
    std::lock_guard lock(engine_->mutex);
    return engine_->stats;
}

}  // namespace hh::net::voice
