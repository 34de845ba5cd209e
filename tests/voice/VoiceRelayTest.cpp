// The voice relay and two clients on loopback UDP: a tone sent by one is heard by the other,
// through loss too; entry needs a token the relay issues only for the session's own room.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "RawVoiceMember.h"
#include "ToneDevice.h"
#include "platform/net/protocol/Wire.h"
#include "platform/voice/VoiceClient.h"
#include "services/voice/VoiceRelay.h"

namespace hh::test {
namespace {

using net::voice::VoiceClient;
using net::voice::VoiceEvent;

// Who is in which room, as the room service would say.
struct FixedMembership final : voice::RoomMembership {
    void set(std::set<std::pair<std::string, std::string>> members) {
        // The lock is needed because a test changes the membership while the relay's thread may be
        // asking about it.
        std::lock_guard lock(mutex);
        in = std::move(members);
    }
    void ask(const std::string& user, const std::string& room,
             std::function<void(bool)> answer) override {
        std::lock_guard lock(mutex);
        // Answered on the spot with the mutex still held, so the callback must not call set or ask
        // again: the mutex is not recursive and would deadlock.
        answer(in.count({user, room}) != 0);
    }
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> in;
};

// Runs a relay on a thread of its own for as long as the object lives. The membership and the
// clock are declared before the relay because it is built with them, which also means they are
// destroyed after it. A test reads started before going on, since a constructor can't return the
// failure.
struct RelayThread {
    explicit RelayThread(voice::VoiceRelaySettings s = defaults()) : relay(s, membership, clock) {
        std::string error;
        started = relay.start(error);
        thread = std::thread([this] {
            while (!stop) relay.servicePass(5);
        });
    }
    ~RelayThread() {
        // The flag goes first, or join would wait for ever. The join must come before the members
        // go, as the thread is still using the relay until then.
        stop = true;
        thread.join();
    }
    static voice::VoiceRelaySettings defaults() {
        voice::VoiceRelaySettings s;
        s.bind = "127.0.0.1";
        // Port 0 lets the system choose a free one, so tests can run side by side; endpoint reads
        // the real port from the relay.
        s.port = 0;
        s.allowGuests = true;
        return s;
    }
    net::voice::VoiceEndpoint endpoint(const std::string& guest) const {
        return {"127.0.0.1", relay.port(), "", guest};
    }
    FixedMembership membership;
    net::SteadyClock clock;
    voice::VoiceRelay relay;
    bool started = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// A voice client with a tone device in place of a sound card. The client owns the device, and the
// plain pointer kept beside it is good for as long as the client lives.
struct Player {
    explicit Player(double hz) {
        auto d = std::make_unique<ToneDevice>(hz);
        device = d.get();
        client = std::make_unique<VoiceClient>(std::move(d));
        std::string error;
        EXPECT_TRUE(client->init("1400000000", "1234512345", error)) << error;
    }
    // Events so far, gathered across calls.
    const std::vector<VoiceEvent>& events() {
        // takeEvents hands over the new events, so they are collected here; otherwise an event
        // read by one check would be lost to the next.
        for (auto& e : client->takeEvents()) seen.push_back(std::move(e));
        return seen;
    }
    // The pointer leads into seen, which a later call of events may grow and move, so use it at
    // once and don't store it.
    const VoiceEvent* entry() {
        for (const auto& e : events())
            if (e.kind == VoiceEvent::Kind::EnteredRoom) return &e;
        return nullptr;
    }
    ToneDevice* device;
    std::unique_ptr<VoiceClient> client;
    std::vector<VoiceEvent> seen;
};

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more after the deadline, so a condition that came true during the last sleep
    // still counts.
    return done();
}

void enterBoth(RelayThread& r, Player& a, Player& b) {
    // Set before either client enters, because the relay asks about the room when a token is
    // requested.
    r.membership.set({{"user-a", "r"}, {"user-b", "r"}});
    a.client->enterRoom(r.endpoint("user-a"), "r", "房间名: r");
    b.client->enterRoom(r.endpoint("user-b"), "r", "房间名: r");
    // A failed ASSERT leaves just this helper and the calling test runs on; such a failure here
    // shows up first, ahead of those it causes.
    ASSERT_TRUE(waitFor([&] { return a.client->isRoomEntered() && b.client->isRoomEntered(); }));
    ASSERT_EQ(a.entry()->result, 0);
}

// Sound for `ms` of real time: what the tone's speaker-side player heard.
std::vector<int16_t> talk(Player& speaker, Player& listener, int ms) {
    // The listener is ready before the microphone opens, so the start of the tone isn't missed.
    listener.client->enableSpeaker(true);
    speaker.client->enableMic(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    speaker.client->enableMic(false);
    // Time for the last packets to arrive and be played before the recording is copied.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return listener.device->played();
}

TEST(VoiceRelay, AToneSentByOnePlayerIsHeardByTheOtherAtItsFrequency) {
    RelayThread r;
    ASSERT_TRUE(r.started);
    // A talks at 440 Hz, while B's microphone stays silent, so whatever is heard can only come
    // from A.
    Player a(440), b(0);
    enterBoth(r, a, b);
    auto heard = talk(a, b, 1200);
    double hz = measuredHz(heard);
    EXPECT_NEAR(hz, 440, 8) << heard.size() << " samples";
    std::printf("measured %.2f Hz over %zu samples\n", hz, heard.size());
    // At 48000 samples a second, 1.2 s is 57600 samples, and 33600 are asked for. The rest allows
    // for starting up and for a busy machine.
    EXPECT_GE(heard.size(), size_t{48000} * 7 / 10);  // most of the 1.2 s
    // B was told that A talked, and that A stopped.
    bool started = false, stopped = false;
    for (const auto& e : b.events()) {
        // Gathered with |= over all events, since the start and the stop come as separate ones.
        // The start must name A by the identity it was initialised with.
        started |= e.memberEvent == 5 && e.identities == std::vector<std::string>{"1234512345"};
        stopped |= e.memberEvent == 6;
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(stopped);
    // A hears nothing of itself.
    EXPECT_TRUE(a.device->played().empty());
}

TEST(VoiceRelay, WithATenthOfThePacketsLostTheSoundStillPlaysConcealed) {
    auto settings = RelayThread::defaults();
    // The relay itself throws away a tenth of the packets, which gives steady loss on loopback,
    // where hardly any would occur.
    settings.testDropShare = 0.1;
    RelayThread r(settings);
    Player a(440), b(0);
    enterBoth(r, a, b);
    auto heard = talk(a, b, 1500);
    auto stats = b.client->stats();
    // Makes sure packets were really dropped; without that the checks below would pass on a clear
    // line and prove nothing.
    EXPECT_GT(r.relay.stats().droppedForTest, 0u);
    EXPECT_GT(stats.framesConcealed, 0u);
    // Most of the talk's 20 ms frames were played, the lost ones filled in.
    EXPECT_GE(stats.framesPlayed + stats.framesConcealed, 1500u / 20 * 3 / 4);
    EXPECT_NEAR(measuredHz(heard), 440, 12);
    std::printf("with loss: %.2f Hz, %lu played, %lu concealed\n", measuredHz(heard),
                (unsigned long)stats.framesPlayed, (unsigned long)stats.framesConcealed);
}

TEST(VoiceRelay, ATokenIsOnlyForTheSessionsOwnRoom) {
    RelayThread r;
    // The one valid pair. Each row below departs from it in the room, the voice room, the user or
    // the missing guest name.
    r.membership.set({{"user-a", "r1"}});
    struct Case {
        const char* what;
        std::string guest, room, voiceRoom;
        int refusal;
    };
    const std::vector<Case> cases = {
        {"another room than the session's", "user-a", "r2", "房间名: r2",
         net::voice::refusal::NotInRoom},
        {"a voice room that is not the room's", "user-a", "r1", "房间名: r2",
         net::voice::refusal::NotInRoom},
        {"a user in no room", "user-x", "r1", "房间名: r1", net::voice::refusal::NotInRoom},
        {"no ticket at a relay that wants one", "", "r1", "房间名: r1",
         net::voice::refusal::BadTicket},
    };
    for (const auto& c : cases) {
        // A new player for each row, as entry returns the first entry event and would otherwise
        // find the previous row's.
        Player p(0);
        p.client->enterRoom(r.endpoint(c.guest), c.room, c.voiceRoom);
        ASSERT_TRUE(waitFor([&] { return p.entry() != nullptr; })) << c.what;
        EXPECT_EQ(p.entry()->result, c.refusal) << c.what;
        EXPECT_FALSE(p.client->isRoomEntered()) << c.what;
    }
    // Checked after all the refusals: not one of them may leave a member behind.
    EXPECT_EQ(r.relay.memberCount(), 0u);
}

// Raw datagrams at the relay: a forged token, audio for someone else's member id.
TEST(VoiceRelay, ForgedTokensAndOthersAudioAreDroppedAndCounted) {
    RelayThread r;
    Player a(0), b(0);
    // Two real members are in the room, so some of the ids tried below exist. What gives the
    // datagrams away is the address they come from.
    enterBoth(r, a, b);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(r.relay.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto send = [&](const std::string& d) {
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    };
    using net::voice::Op;
    send(net::WireWriter(static_cast<uint8_t>(Op::Join)).str("v1.00.00").take());
    // Ids 1 to 49, one datagram each, which makes the 49 expected in droppedNotMember.
    for (uint32_t id = 1; id < 50; ++id)  // guessing member ids from another address
        send(net::WireWriter(static_cast<uint8_t>(Op::Audio)).u32(id).u32(0).str("x").take());
    // Too long for the relay, so it is counted as oversized whatever its first byte says.
    send(std::string(3000, '\x06'));
    // A single byte that is no known operation counts as malformed.
    send(std::string(1, '\x63'));
    // The relay works on its own thread, so the counters are polled. They must match exactly: each
    // datagram lands in one counter and in no other.
    ASSERT_TRUE(waitFor([&] {
        const auto& s = r.relay.stats();
        return s.joinsRefused == 1 && s.droppedNotMember == 49 && s.droppedOversized == 1 &&
               s.droppedMalformed == 1;
    })) << r.relay.stats().droppedNotMember;
    close(fd);
    // Not one of the guessed ids got its audio passed on to the room.
    EXPECT_EQ(r.relay.stats().audioOut, 0u);
}

TEST(VoiceRelay, LeavingStopsTheMicrophoneAtOnceAndAnEvictedPlayerIsLetGo) {
    auto settings = RelayThread::defaults();
    // Membership is asked again every 100 ms here, so the removal below shows quickly.
    settings.recheckMs = 100;
    RelayThread r(settings);
    Player a(440), b(0);
    enterBoth(r, a, b);
    a.client->enableMic(true);
    EXPECT_TRUE(a.device->capturing());
    a.client->exitRoom();
    // Checked with no waiting: exitRoom has to stop the microphone itself, before the relay has
    // heard of the leaving.
    EXPECT_FALSE(a.device->capturing());
    EXPECT_FALSE(a.client->isRoomEntered());
    // The relay learns of it by datagram, so this part is waited for. One member left means B was
    // not touched.
    ASSERT_TRUE(waitFor([&] { return r.relay.memberCount() == 1; }));

    // B is no longer in the room (kicked): the relay lets it go within a recheck.
    r.membership.set({});
    ASSERT_TRUE(waitFor([&] { return !b.client->isRoomEntered(); }));
    // By the time B's client knows it is out, the relay has already dropped the member.
    EXPECT_EQ(r.relay.memberCount(), 0u);
}

// Members made of bare datagrams on a relay pumped by the test: a flooder is held to its
// allowance, a member at the normal rate loses nothing.
TEST(VoiceRelayFlood, AFloodingTalkerIsHeldToItsRateAndOthersAreUnaffected) {
    FixedMembership everyone;
    everyone.set({{"f", "r"}, {"c", "r"}, {"l", "r"}});
    // This clock stands still unless moved, so a talker has its starting burst and no more, and
    // the counts at the end are exact instead of depending on the machine's speed.
    net::ManualClock clock;  // no refill while the test floods
    auto settings = RelayThread::defaults();
    voice::VoiceRelay relay(settings, everyone, clock);
    std::string error;
    ASSERT_TRUE(relay.start(error)) << error;
    RawMember flooder(relay.port()), calm(relay.port()), listener(relay.port());
    // One after the other, because each join pumps the relay itself until its own answer comes.
    ASSERT_TRUE(flooder.join(relay, "f") && calm.join(relay, "c") && listener.join(relay, "l"));
    relay.servicePass(0);
    // Clears away what the joins left in the sockets, so that only audio is counted later.
    flooder.drain(), calm.drain(), listener.drain();
    auto audio = [](uint32_t id, uint32_t seq) {
        return net::WireWriter(static_cast<uint8_t>(net::voice::Op::Audio))
            .u32(id)
            .u32(seq)
            .raw(std::string(60, 'a'))
            .take();
    };
    std::map<uint32_t, int> heard;
    // Lets the relay work once and then empties the listener's socket, adding up the audio by the
    // talker's id, which follows the operation byte.
    auto pass = [&] {
        relay.servicePass(1);
        for (std::string d = listener.receive(); !d.empty(); d = listener.receive()) {
            net::WireReader r(d);
            if (r.u8() == static_cast<uint8_t>(net::voice::Op::Audio)) ++heard[r.u32()];
        }
    };
    // Forty of the flood to one of the calm talker's, the relay serving in between.
    for (uint32_t i = 0; i < 400; ++i) {
        flooder.send(audio(flooder.id, i));
        // True at i = 39, 79 and so on up to 399, so the calm talker sends ten packets, numbered 0
        // to 9. The relay runs after each group, which keeps its socket from overflowing: packets
        // lost there would not show in its counters.
        if (i % 40 == 39) {
            calm.send(audio(calm.id, i / 40));
            pass();
        }
    }
    // A few more passes for packets still on the way.
    for (int i = 0; i < 10; ++i) pass();
    // All ten arrive, so the allowance is kept per talker and the flood does not use up the calm
    // one's share.
    EXPECT_EQ(heard[calm.id], 10);
    // What got through and what was dropped add up to the 400 sent, so no packet of the flood goes
    // uncounted.
    EXPECT_EQ(heard[flooder.id], static_cast<int>(settings.packetBurst));
    EXPECT_EQ(relay.stats().droppedFlood, 400u - settings.packetBurst);
}

}  // namespace
}  // namespace hh::test
