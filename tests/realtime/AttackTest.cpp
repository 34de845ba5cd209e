// Attacks a guest or ticket holder can make with our own client library, over UDP on
// loopback, each refused while the room and its other players go on.
#include <gtest/gtest.h>

#include <algorithm>

#include "RealtimeHarness.h"
#include "platform/net/protocol/StreamFraming.h"

namespace hh::test {
namespace {

// Filler of an exact length, so a test can aim just under or just over a byte limit.
std::string blob(size_t bytes) {
    return std::string(bytes, 'x');
}

// Looks through all the failures recorded so far, in any position. A test that expects the same
// operation and code twice must clear the list in between, or the older entry will satisfy the
// check.
bool failedWith(const RecordingListener& events, Op op, int32_t code) {
    return std::any_of(events.failures.begin(), events.failures.end(),
                       [&](const auto& f) { return f.first == op && f.second == code; });
}

// Two keys are shown in the lobby but only the first has a value yet. Tests set the second one
// later, which makes that change a lobby update as well as a room property.
RoomCreateOptions listedRoom() {
    RoomCreateOptions o;
    o.properties = {{"地图", Value("森林运动会一")}};
    o.lobbyKeys = {"地图", "分数"};
    return o;
}

TEST(Attacks, OversizedPropertiesAreRefusedAndTheRoomStaysJoinable) {
    Harness h(Harness::Kind::Udp);
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_TRUE(h.gather("r", {&a}, listedRoom()));
    PropertyMap manyKeys;
    // Tiny values, so it is the number of keys and not their size that goes over the limit.
    for (int i = 0; i < 300; ++i) manyKeys["k" + std::to_string(i)] = Value(i);
    PropertyMap manySmall;  // each under the value cap, together over the room's total
    // Twelve values of 15,000 bytes make 180,000 in all.
    for (int i = 0; i < 12; ++i) manySmall["big" + std::to_string(i)] = Value(blob(15000));
    struct Case {
        const char* what;
        std::function<void()> attack;
    } cases[] = {
        {"a 200 KB room value",
         [&] {
             a->setRoomProperties({{"big", Value(blob(200000))}});
         }},
        {"300 room keys", [&] { a->setRoomProperties(manyKeys); }},
        {"180 KB of room values", [&] { a->setRoomProperties(manySmall); }},
        {"a 1 KB lobby value",
         [&] {
             a->setRoomProperties({{"分数", Value(blob(1000))}});
         }},
        {"a 4 KB player value",
         [&] {
             a->setLocalPlayerProperties({{"p", Value(blob(4000))}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases fail with the same operation and code, so without this the entry of the
        // case before would end the wait at once and prove nothing.
        a.events.failures.clear();
        c.attack();
        ASSERT_TRUE(h.runUntil([&] { return failedWith(a.events, Op::SetProperties, -11); }));
    }
    const realtime::Room* room = h.server().findRoom("1.0", "r");
    ASSERT_NE(room, nullptr);
    // The one property left is the one from listedRoom(). A set is refused as a whole: none of the
    // 300 small keys got in before the limit was reached.
    EXPECT_EQ(room->properties().size(), 1u);  // nothing of the refused sets was kept
    // A second player can still join, so the refused sets did not leave a room that is too large
    // to send.
    TestPlayer& b = h.connect("B", "user-b");
    b->joinRoom("r");
    EXPECT_TRUE(h.runUntil([&] { return b->inRoom(); }));
}

TEST(Attacks, AJoinerThatCannotTakeTheSnapshotFailsAndGivesItsPlaceBack) {
    // Caps raised past what a client decodes (1,024 keys a map), as a careless operator might.
    realtime::ServerSettings settings = testServerSettings();
    settings.maxRoomPropertyKeys = 5000;
    settings.maxRoomPropertyBytes = 1 << 20;
    Harness h(Harness::Kind::Udp, settings);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a}, {}));
    for (int half = 0; half < 2; ++half) {  // one message carries 1,024 keys at most
        PropertyMap keys;
        // The second half starts at 550, so the names run from k0 to k1099 without repeats and the
        // room ends up with 1,100 keys, more than the 1,024 a client decodes.
        for (int i = 0; i < 550; ++i) keys["k" + std::to_string(half * 550 + i)] = Value(i);
        a->setRoomProperties(keys);
    }
    // The halves arrive as whole messages of 550 keys, so a size above 1,000 means that both are
    // in.
    ASSERT_TRUE(
        h.runUntil([&] { return h.server().findRoom("1.0", "r")->properties().size() > 1000; }));
    b->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return b.events.joinFailed != 0; }));
    EXPECT_EQ(b.events.joinFailed, code::TooLarge);
    EXPECT_FALSE(b->inRoom());
    // The server may have counted B before the join failed on the client, so the test waits for
    // the count to come back to 1 instead of reading it once.
    EXPECT_TRUE(h.runUntil([&] { return h.server().findRoom("1.0", "r")->playerCount() == 1; }));

    // A snapshot over the server's own limit is refused before anything is sent.
    settings = testServerSettings();
    settings.maxSnapshotBytes = 4000;
    Harness small(Harness::Kind::Udp, settings);
    TestPlayer& c = small.connect("C", "user-c");
    TestPlayer& d = small.connect("D", "user-d");
    ASSERT_TRUE(small.gather("r", {&c}, {}));
    c->setRoomProperties({{"a", Value(blob(3000))}, {"b", Value(blob(3000))}});
    // Gives the server time to take the two values, 6,000 bytes against a snapshot limit of 4,000,
    // before D asks to join.
    small.settle(5);
    d->joinRoom("r");
    ASSERT_TRUE(small.runUntil([&] { return d.events.joinFailed != 0; }));
    EXPECT_EQ(d.events.joinFailed, code::TooLarge);
    // Read at once, without the wait used above: D was refused up front, so there is no place to
    // give back.
    EXPECT_EQ(small.server().findRoom("1.0", "r")->playerCount(), 1u);
}

TEST(Attacks, LobbyUpdatesOfARoomAreCoalescedAndASlowConsumerIsDropped) {
    realtime::ServerSettings settings = testServerSettings();
    // Changes to a room that fall within this interval are meant to reach lobby watchers as one
    // update.
    settings.lobbyUpdateMs = 300;
    settings.maxQueuedBytesPerPeer = 256 * 1024;
    Harness h(Harness::Kind::Udp, settings);
    TestPlayer& watcher = h.connect("W", "user-w");
    TestPlayer& a = h.connect("A", "user-a");
    watcher->joinLobby();
    ASSERT_TRUE(h.gather("r", {&a}, listedRoom()));
    ASSERT_TRUE(h.runUntil([&] { return watcher->roomList().count("r") == 1; }));
    // Forgets the first listing of the room, so that only updates caused by the 50 score changes
    // are counted.
    watcher.events.listed.clear();
    for (int i = 1; i <= 50; ++i) {
        a->setRoomProperties({{"分数", Value(i)}});
        h.step();
    }
    // Waits for the last score, 50. Merging updates may skip values on the way, but the newest one
    // must still arrive.
    ASSERT_TRUE(h.runUntil([&] {
        auto it = watcher->roomList().find("r");
        if (it == watcher->roomList().end()) return false;
        auto score = it->second.properties.find("分数");
        return score != it->second.properties.end() && score->second == Value(50);
    }));
    EXPECT_LE(watcher.events.listed.size(), 3u);

    // A member that stops reading is cut off once its queue is full; the room goes on.
    auto slow = std::make_unique<EnetClientTransport>();
    // A bare transport without the client library, so it reads only when the test polls it. The
    // library's own polling would keep the queue from filling.
    slow->connect("127.0.0.1", h.port());
    std::vector<TransportEvent> events;
    ASSERT_TRUE(h.runUntil([&] {
        slow->poll(events);
        return std::any_of(events.begin(), events.end(), [](const TransportEvent& e) {
            return e.kind == TransportEvent::Kind::Connected;
        });
    }));
    RawPeer raw{std::move(slow)};
    // The library is not there to do the handshake, so the test sends the greeting and the join
    // request itself.
    raw.send(encodeMessage(msg::Hello{kProtocolVersion, "1.0", "slow", "", "user-slow", 0}));
    raw.send(encodeMessage(msg::JoinRoom{"r", ""}));
    ASSERT_TRUE(h.runUntil([&] {
        // This is the last place where the slow member is polled. From here on nothing reads its
        // messages, and they pile up on the server.
        raw.transport->poll(events);
        return h.server().findRoom("1.0", "r")->playerCount() == 2;
    }));
    uint32_t body = a->instantiate("PairCharacter", {}, 0);
    // Stops at the first drop. Forty calls would offer 1,200,000 bytes to a queue limited to
    // 262,144, so the drop should come well before the loop runs out.
    for (int i = 0; i < 40 && h.udp()->droppedSlow() == 0; ++i) {
        a->rpc(body, "TransferTexture", RpcTarget::Others, {Value(blob(30000))});
        h.settle(2);
    }
    EXPECT_EQ(h.udp()->droppedSlow(), 1u);
    // The slow member also leaves the room, and the sender, who caused the load, stays in it.
    EXPECT_TRUE(h.runUntil([&] { return h.server().findRoom("1.0", "r")->playerCount() == 1; }));
    EXPECT_TRUE(a->inRoom());
}

TEST(Attacks, APlayersCharacterIsNotTakenAndALiveMasterIsNotReplaced) {
    realtime::ServerSettings settings = testServerSettings();
    settings.masterSilenceMs = 300;
    Harness h(Harness::Kind::Udp, settings);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, {}));
    uint32_t character = a->instantiate("PairCharacter", {}, 0);
    ASSERT_TRUE(h.runUntil([&] { return b.host.view(character) != nullptr; }));
    // Gives the view something to write, which makes its owner send stream data. The master check
    // further down counts on this as the sign of life.
    a.host.view(character)->writer = [](StreamWriter& w) { w.write(int32_t{1}); };
    b->transferOwnership(character, b->localActor());
    ASSERT_TRUE(h.runUntil([&] { return failedWith(b.events, Op::TransferOwnership, -3); }));
    // A few more rounds, so that a transfer granted by mistake would have time to reach A before
    // ownership is read on both the client and the server.
    h.settle(5);
    EXPECT_EQ(a->ownerOf(character), a->localActor());
    EXPECT_EQ(h.server().findRoom("1.0", "r")->ownerOf(character), a->localActor());

    // The master streams, so it is alive: no member may take its place (and wipe the level).
    b->setMasterClientToSelf();
    // The code is the same as for the refused transfer, but the operation differs, so the earlier
    // entry cannot satisfy this wait.
    ASSERT_TRUE(h.runUntil([&] { return failedWith(b.events, Op::SetMaster, -3); }));
    EXPECT_EQ(h.server().findRoom("1.0", "r")->master(), a->localActor());
    h.settle(10);
    // The view is still there on B's side, so the refused request did not clear the level either.
    EXPECT_TRUE(b->hasView(character));

    // Once it has gone quiet, the take-over of the host watchdog goes through.
    a.host.view(character)->writer = nullptr;
    a->destroy(character);
    uint64_t quietFrom = h.clock().nowMs();
    // 400 ms is past the configured silence of 300, so the same request that was refused above is
    // now allowed.
    ASSERT_TRUE(h.runUntil([&] { return h.clock().nowMs() > quietFrom + 400; }, 100000));
    b->setMasterClientToSelf();
    EXPECT_TRUE(
        h.runUntil([&] { return h.server().findRoom("1.0", "r")->master() == b->localActor(); }));
}

TEST(Attacks, GuessesAreCountedPerAddressAcrossReconnectsAndBackedOff) {
    realtime::ServerSettings settings = testServerSettings();
    settings.moderatorPasswordHash = realtime::hashPassword("s3cret", 2000);
    settings.passwordWorkers = 2;
    settings.moderatorAttempts = 3;
    settings.roomCodeAttempts = 3;
    // Long enough that the wait should still be running at every later check, so a refusal there
    // cannot turn into a success just because time has passed.
    settings.guessBackoffMs = 60000;
    Harness h(Harness::Kind::Udp, settings);
    TestPlayer& owner = h.connect("O", "user-o");
    TestPlayer& member = h.connect("M", "user-m");
    RoomCreateOptions coded;
    // The room takes its code from this property, and a guest passes the code as the second
    // argument of joinRoom().
    coded.properties = {{"口令", Value("0427")}};
    ASSERT_TRUE(h.gather("coded", {&owner, &member}, coded));

    // Room codes: one wrong guess, then even the right code waits out the backoff, and a new
    // connection with a new guest id from the same address waits too.
    TestPlayer& guesser = h.connect("G", "user-g1");
    guesser->joinRoom("coded", "0000");
    ASSERT_TRUE(h.runUntil([&] { return guesser.events.joinFailed != 0; }));
    EXPECT_EQ(guesser.events.joinFailed, code::WrongRoomCode);
    // The field keeps the last failure, so it has to go back to 0 or the next wait would end at
    // once on the old code.
    guesser.events.joinFailed = 0;
    guesser->joinRoom("coded", "0427");
    ASSERT_TRUE(h.runUntil([&] { return guesser.events.joinFailed != 0; }));
    EXPECT_EQ(guesser.events.joinFailed, code::TooManyAttempts);
    guesser->disconnect();
    // Only the address is shared with the first guesser; the connection, nickname and user id are
    // all new. The refusal therefore has to come from a count kept per address.
    TestPlayer& again = h.connect("G2", "user-g2");
    again->joinRoom("coded", "0427");
    ASSERT_TRUE(h.runUntil([&] { return again.events.joinFailed != 0; }));
    EXPECT_EQ(again.events.joinFailed, code::TooManyAttempts);

    // Moderator passwords the same way, checked off the service thread.
    TestPlayer& mod = h.connect("Mod", "user-mod");
    RoomCreateOptions open;
    ASSERT_TRUE(h.gather("other", {&mod}, open));
    mod->moderatorKick("wrong", 1);
    // This address is already backed off for room codes, yet the first wrong password is answered
    // as wrong and not as one attempt too many. The two kinds of guess are counted apart.
    ASSERT_TRUE(h.runUntil([&] { return failedWith(mod.events, Op::ModeratorKick, -3); }));
    mod->moderatorKick("s3cret", 1);
    // The password is right this time, but the backoff is checked first, so the answer is -7 and
    // not a kick.
    ASSERT_TRUE(h.runUntil([&] { return failedWith(mod.events, Op::ModeratorKick, -7); }));
    // Nobody was removed from this room, and the owner and member of the coded room are untouched
    // by the guesses made against it.
    EXPECT_EQ(h.server().findRoom("1.0", "other")->playerCount(), 1u);
    EXPECT_EQ(h.server().findRoom("1.0", "coded")->playerCount(), 2u);
}

TEST(Attacks, SilentConnectionsAndBadNamesAreClosedAndOversizedMessagesAnswered) {
    realtime::ServerSettings settings = testServerSettings();
    settings.helloTimeoutMs = 200;
    Harness h(Harness::Kind::Udp, settings);
    auto mute = std::make_unique<EnetClientTransport>();
    // Connects at the transport level and then sends nothing, so the server never gets a Hello
    // from it.
    mute->connect("127.0.0.1", h.port());
    std::vector<TransportEvent> events;
    bool closed = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            mute->poll(events);
            // The flag is only ever switched on, so the result holds whatever a later poll leaves
            // in the vector.
            for (const auto& e : events) closed |= e.kind == TransportEvent::Kind::Disconnected;
            return closed;
        },
        100000));
    EXPECT_EQ(h.server().stats().closedWithoutHello, 1u);
    EXPECT_TRUE(h.runUntil([&] { return h.server().sessionCount() == 0; }));

    // A line break, an embedded zero byte and bytes that are not valid UTF-8. The second string
    // needs its explicit length of 5, because a plain literal would end at the zero.
    for (const std::string& nickname :
         {std::string("forged\nserver: line"), std::string("nul\0x", 5), std::string("\xff\xfe")}) {
        SCOPED_TRACE(nickname);
        TestPlayer& p = h.addUnconnected(nickname, "user-n");
        p->connect("127.0.0.1", h.port());
        ASSERT_TRUE(h.runUntil([&] { return p.events.disconnected != 0; }));
        EXPECT_FALSE(p->isConnected());
    }

    // Our library refuses to send what the server would refuse; a hand-made one is answered.
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_TRUE(h.gather("r", {&a}, {}));
    a->setRoomProperties({{"huge", Value(blob(300000))}});
    // Checked without running the harness: the library records this failure itself, within the
    // call.
    EXPECT_TRUE(failedWith(a.events, Op::SetProperties, code::TooLarge));
    RawPeer& raw = h.rawPeer("user-raw", "r");
    // The counter covers the whole life of the server, so the test compares with its value before
    // the message and not with a fixed number.
    uint64_t before = h.server().stats().droppedOversized;
    raw.send(encodeMessage(msg::SetProperties{0, {{"huge", Value(blob(300000))}}}));
    ASSERT_TRUE(h.runUntil([&] { return h.server().stats().droppedOversized > before; }));
    EXPECT_TRUE(a->inRoom());
    // Both A and the raw peer are still members. An oversized message is dropped, but its sender
    // keeps its place.
    EXPECT_EQ(h.server().findRoom("1.0", "r")->playerCount(), 2u);
}

// The first id is 5, so each delta takes the second one outside 0 to 4,294,967,295: UINT32_MAX + 1
// leads to 4,294,967,301, and its negative to a number below zero. With INT64_MAX even the 64-bit
// sum does not fit, so the delta has to be refused before it is added.
TEST(Attacks, StreamFramingRefusesViewIdDeltasBeyondThirtyTwoBits) {
    for (int64_t delta :
         {INT64_MAX, INT64_MIN, int64_t{UINT32_MAX} + 1, -int64_t{UINT32_MAX} - 1}) {
        SCOPED_TRACE(delta);
        // Two records, each a zigzag id delta followed by a varint of 0. Only the second delta is
        // out of range.
        std::string records = WireWriter().zigzag(5).varint(0).zigzag(delta).varint(0).take();
        int seen = 0;
        EXPECT_FALSE(forEachStreamRecord(records, [&](uint32_t, std::string_view) { ++seen; }));
        // The first record is valid and may be handed out before the bad one is read, but the
        // second must never reach the callback.
        EXPECT_LE(seen, 1);
    }
}

}  // namespace
}  // namespace hh::test
