// Rules that need the deterministic in-memory network: clocks, dead links, loss, scene loads.
#include <gtest/gtest.h>

#include "RealtimeHarness.h"

namespace hh::test {
namespace {

// The 口令 text means "no password", and the tests below join these rooms by name alone.
RoomCreateOptions simpleRoom() {
    RoomCreateOptions o;
    o.maxPlayers = 10;
    o.properties = {{"地图", Value("森林运动会一")}, {"口令", Value("没有密码")}};
    o.lobbyKeys = {"地图", "口令"};
    return o;
}

TEST(RoomRules, ServerTimeIsMonotonicAcrossThe32BitWrapAndAgreesForLateJoiners) {
    realtime::ServerSettings settings = testServerSettings();
    // The clock starts 3000 ms short of the 32-bit top, and the loop below runs 600 steps of 10
    // ms, so the 6000 ms carry it past zero.
    settings.serverTimeStartMs = 0xFFFFFFFFu - 3000;
    LinkSettings link;
    link.latencyMs = 25;
    Harness h(Harness::Kind::Memory, settings, link);
    TestPlayer& a = h.connect("A", "user-a");
    uint32_t previous = a->serverTimeMs();
    bool wrapped = false;
    for (int i = 0; i < 600; ++i) {
        h.step(10);
        uint32_t now = a->serverTimeMs();
        // Unsigned subtraction read as signed stays right over the wrap: from 0xFFFFFFFB to 5
        // gives 10, where a plain comparison would see time running backwards.
        EXPECT_GE(static_cast<int32_t>(now - previous), 0) << "step " << i;
        if (now < previous) wrapped = true;
        previous = now;
    }
    EXPECT_TRUE(wrapped);
    TestPlayer& late = h.connect("Late", "user-late");
    // The same wrapping subtraction, so the sign shows whether the late client is ahead of or
    // behind the server.
    int32_t drift = static_cast<int32_t>(late->serverTimeMs() - h.server().serverTimeMs());
    EXPECT_LE(std::abs(drift), 30);
    EXPECT_GE(late->roundTripMs(), 50);  // two 25 ms legs, measured in 10 ms steps
    EXPECT_LE(late->roundTripMs(), 70);
}

TEST(RoomRules, ADeadConnectionIsNoticedWithinTwoSecondsAndTheMasterMovesOn) {
    Harness h(Harness::Kind::Memory);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, simpleRoom()));
    // Kept from before the cut, as it is needed below to name the player who left.
    int masterBefore = b->masterClient();
    ASSERT_EQ(masterBefore, a->localActor());
    h.memory()->cut(1);  // A's link goes silent
    int steps = 0;
    // The bound of 400 steps ends the loop even if the master never moves. The limit checked
    // afterwards is 2100 ms, two seconds plus ten steps of slack.
    while (!b->isMasterClient() && steps < 400) {
        h.step(10);
        ++steps;
    }
    EXPECT_TRUE(b->isMasterClient());
    EXPECT_LE(steps * 10, 2100);
    // Comparing the whole list also proves that B heard of the departure exactly once.
    EXPECT_EQ(b.events.leftPlayers, std::vector<int>{masterBefore});
}

TEST(RoomRules, SceneSyncHoldsRoomTrafficUntilTheScenesObjectsExist) {
    Harness h(Harness::Kind::Memory);
    TestPlayer& master = h.connect("M", "user-m");
    TestPlayer& joiner = h.connect("J", "user-j");
    ASSERT_TRUE(h.gather("r", {&master}, simpleRoom()));
    master->loadLevel("森林运动会一");
    // FakeHost only notes the requested scene, so a load lasts until the test calls
    // finishSceneLoad. That lets the joiner below be held in the middle of one.
    master.finishSceneLoad();
    FakeView gate;
    master->registerSceneView(gate, 7);
    // Buffered, so the call is kept for players who join later; the joiner is not in the room yet.
    master->rpc(7, "opendoor", RpcTarget::AllBuffered, {});
    h.settle(3);

    joiner->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return joiner->inRoom(); }));
    // A joiner's own level request is not the room's scene.
    joiner->loadLevel("森林运动会二");
    // The pending scene is still the one the master loaded, although the joiner has just asked for
    // another.
    EXPECT_EQ(joiner.host.pendingScene, "森林运动会一");
    EXPECT_TRUE(joiner->holdingTraffic());
    h.settle(20);  // the replay arrives but waits
    FakeView joinerGate;
    joiner.finishSceneLoad();
    joiner->registerSceneView(joinerGate, 7);
    // Finishing the load does not deliver the held calls on the spot; they come with a later step.
    // This leaves time to register the scene's views, without which view 7 would not be there to
    // take the call.
    EXPECT_TRUE(joinerGate.calls.empty());
    h.settle(2);
    ASSERT_EQ(joinerGate.calls.size(), 1u);
    EXPECT_EQ(joinerGate.calls[0].method, "opendoor");
    EXPECT_EQ(joiner->ownerOf(7), master->localActor());
}

TEST(RoomRules, VoteKicksCountOneAgreementPerDistinctUser) {
    realtime::ServerSettings settings = testServerSettings();
    // The starter's own vote counts, so three means V plus two others.
    settings.voteKickNeeded = 3;
    Harness h(Harness::Kind::Memory, settings);
    TestPlayer& voter = h.connect("V", "user-v");
    TestPlayer& target = h.connect("T", "user-t");
    TestPlayer& friend1 = h.connect("F1", "user-f1");
    TestPlayer& friend2 = h.connect("F2", "user-f2");
    ASSERT_TRUE(h.gather("r", {&voter, &target, &friend1, &friend2}, simpleRoom()));
    voter->startVoteKick(target->localActor(), "挂机");
    h.settle(3);
    // Six agreements from one user add one vote: V and F1 make 2, still short of 3. The argument
    // is the actor who started the vote, not its target.
    for (int i = 0; i < 6; ++i) friend1->agreeVoteKick(voter->localActor());
    h.settle(5);
    EXPECT_EQ(voter.events.voteAgreed, 2);
    EXPECT_TRUE(target->inRoom());
    friend2->agreeVoteKick(voter->localActor());
    ASSERT_TRUE(h.runUntil([&] { return !target->inRoom(); }));
    // voteBanned starts at -1, so 1 shows both that the vote ended and that it ended in a ban. The
    // room then stores the target's user id, not the actor number.
    EXPECT_EQ(voter.events.voteBanned, 1);
    EXPECT_EQ(voter->roomProperties().at("黑名单"), Value("user-t"));
}

TEST(RoomRules, UnreliableOnChangeSendsOneReliableCopyThenFallsSilent) {
    LinkSettings lossy;
    lossy.unreliableLoss = 0.3;
    // A fixed seed drops the same packets on every run.
    lossy.seed = 7;
    Harness h(Harness::Kind::Memory, testServerSettings(), lossy);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, simpleRoom()));
    uint32_t id = a->instantiate("Character", {}, 0);
    h.settle(5);
    FakeView* owner = a.host.view(id);
    FakeView* remote = b.host.view(id);
    owner->mode = SendMode::UnreliableOnChange;
    int32_t value = 0;
    // The writer reads value by reference, so the test changes the owner's state just by assigning
    // to it.
    owner->writer = [&](StreamWriter& w) { w.write(value), w.write("still"); };
    for (int i = 0; i < 30; ++i) {
        value = i;
        h.step(100);
    }
    // Taken right after the last change, before the view has had a quiet tick, so the reliable
    // copy is not yet in this count.
    uint64_t recordsWhileMoving = a->streamRecordsSent();
    h.settle(100);  // nothing changes for ten seconds
    // The 100 steps add a single record, the reliable copy. Unreliable loss cannot drop it, which
    // is why the remote is sure to hold 29, the last value of the loop.
    EXPECT_EQ(a->streamRecordsSent(), recordsWhileMoving + 1);
    EXPECT_EQ(remote->lastInt, 29);  // the final state arrived despite the loss
    EXPECT_EQ(remote->lastString, "still");
    value = 30;
    h.step(100);
    // One more than before: the change to 30 sends one record in this step, and its own reliable
    // copy is still to come.
    EXPECT_EQ(a->streamRecordsSent(), recordsWhileMoving + 2);

    // A newcomer to a settled view still gets its state: the reliable copy goes out again.
    h.settle(100);
    TestPlayer& c = h.connect("C", "user-c");
    c->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return c->inRoom() && c.host.view(id); }));
    // Waited for separately because the view can exist before its first state has been read. The
    // wait above also guarantees that view(id) is not null here.
    ASSERT_TRUE(h.runUntil([&] { return c.host.view(id)->lastInt == 30; }));
    EXPECT_EQ(c.host.view(id)->lastString, "still");
}

TEST(RoomRules, ALateJoinerFollowsAWalkingCharacterFromItsFirstTickOn) {
    Harness h(Harness::Kind::Memory);
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    TestPlayer& late = h.connect("Late", "user-late");
    ASSERT_TRUE(h.gather("r", {&a, &b}, simpleRoom()));
    uint32_t id = a->instantiate("Character", {}, 0);
    h.settle(5);
    FakeView* owner = a.host.view(id);
    owner->mode = SendMode::UnreliableOnChange;
    int32_t step = 0;
    owner->writer = [&](StreamWriter& w) {
        // Four slots are written, but FakeView reads back only the first two, the number and the
        // text.
        w.write(step), w.write("walking"), w.writeCenti(step * 0.25f), w.write(false);
    };
    // Long enough for the owner's records to be bare values of one run.
    for (; step < 40; ++step) h.step(100);
    late->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return late->inRoom() && late.host.view(id); }));
    FakeView* copy = late.host.view(id);
    // Stays -1 until the first tick at which the copy matches, then keeps that tick's index.
    int caughtUp = -1;
    for (int i = 0; i < 20; ++i, ++step) {
        int32_t before = step;  // what the owner writes in this step; it is read in the next
        h.step(100);
        // A copy that keeps up is one tick behind the owner: at i = 5 the owner writes 45 while
        // the copy shows 44. Before the first match a miss is allowed; after it, any miss fails
        // the test.
        if (copy->lastInt == before - 1 && copy->lastString == "walking") {
            if (caughtUp < 0) caughtUp = i;
        } else {
            EXPECT_LT(caughtUp, 0) << "the copy fell behind again at tick " << i;
        }
    }
    EXPECT_GE(caughtUp, 0);
    // Index 2 is the third tick, so the copy must be in step within three ticks of 100 ms.
    EXPECT_LE(caughtUp, 2);
}

TEST(RoomRules, TheEventCacheIsBoundedAndTheSenderIsTold) {
    realtime::ServerSettings settings = testServerSettings();
    // The instantiation takes one of the five entries and the first four calls take the rest, so 6
    // of the 10 calls are refused.
    settings.cacheMaxEntries = 5;
    Harness h(Harness::Kind::Memory, settings);
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_TRUE(h.gather("r", {&a}, simpleRoom()));
    uint32_t id = a->instantiate("Brick_Wall", {}, 0);
    for (int i = 0; i < 10; ++i)
        a->rpc(id, i % 2 ? "Hideme" : "Showmepls", RpcTarget::AllBuffered, {});
    h.settle(5);
    // "1.0" is the app version that connect uses by default; rooms are looked up by version and
    // name together.
    const realtime::Room* room = h.server().findRoom("1.0", "r");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->cache().entryCount(), 5u);
    EXPECT_EQ(h.server().stats().cacheRefused, 6u);
    EXPECT_FALSE(a.events.failures.empty());
    // A call that replaces its own earlier copies keeps the log short.
    Harness r(Harness::Kind::Memory, settings);
    TestPlayer& b = r.connect("B", "user-b");
    ASSERT_TRUE(r.gather("r", {&b}, simpleRoom()));
    uint32_t body = b->instantiate("Character", {}, 0);
    for (int i = 0; i < 10; ++i)
        b->rpc(body, "TransferTexture", RpcTarget::OthersBuffered,
               {Value("piece" + std::to_string(i))}, true);
    r.settle(5);
    // Ten calls leave two entries, the instantiation and the latest TransferTexture, because the
    // final true argument makes each call replace the one before. Without it this would hit the
    // limit of five.
    EXPECT_EQ(r.server().findRoom("1.0", "r")->cache().entryCount(), 2u);
}

TEST(RoomRules, LobbyListsArriveAsDeltasAndARefreshBringsTheFullList) {
    Harness h(Harness::Kind::Memory);
    TestPlayer& watcher = h.connect("W", "user-w");
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("one", {&a}, simpleRoom()));
    watcher->joinLobby();
    h.settle(3);
    ASSERT_EQ(watcher->roomList().size(), 1u);
    EXPECT_EQ(watcher->roomList().at("one").playerCount, 1);
    // Emptied so that what follows counts only the entries sent after B joins, not the first list.
    watcher.events.listed.clear();
    b->joinRoom("one");
    h.settle(5);
    ASSERT_EQ(watcher.events.listed.size(), 1u);  // only the changed room
    EXPECT_EQ(watcher->roomList().at("one").playerCount, 2);
    a->leaveRoom();
    b->leaveRoom();
    h.settle(5);
    // When the last player leaves, the room itself goes. The watcher gets an entry marked removed,
    // and its own list drops the room.
    EXPECT_TRUE(watcher.events.listed.back().removed);
    EXPECT_TRUE(watcher->roomList().empty());
}

TEST(RoomRules, GuestsAreRefusedUnlessAllowedAndTicketsAreVerified) {
    realtime::ServerSettings settings = testServerSettings();
    settings.allowGuests = false;
    settings.ticketSecret = "test-secret";
    Harness h(Harness::Kind::Memory, settings);
    // Not h.connect, which would step on waiting for a connection that must not come about.
    TestPlayer& guest = h.addUnconnected("G", "anyone");
    guest->connect("", 0);
    h.settle(10);
    EXPECT_FALSE(guest->isConnected());
    EXPECT_EQ(guest.events.disconnected, 1);

    TestPlayer& forged = h.addUnconnected("F", "");
    // This ticket and the accepted one below differ only in the secret they are signed with, so
    // the signature alone decides.
    forged->settings().ticket = issueTicket({"user-x", "X", 4102444800}, "wrong-secret");
    forged->connect("", 0);
    h.settle(10);
    EXPECT_FALSE(forged->isConnected());

    TestPlayer& real = h.addUnconnected("typed name", "ignored");
    real->settings().ticket = issueTicket({"user-x", "X", 4102444800}, "test-secret");
    real->connect("", 0);
    ASSERT_TRUE(h.runUntil([&] { return real->isConnected(); }));
    // The identity comes from the ticket: the guest id "ignored" given above has no effect.
    EXPECT_EQ(real->userId(), "user-x");
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

// With no size limit on the builder the message stays in one packet, so front() is the whole of
// it.
std::string framedMessage(const std::string& message) {
    PacketBuilder b(SIZE_MAX);
    b.append(message);
    return b.take().front();
}

// What a broken or hostile server could send: each message would have changed the client's
// room, players, objects or callbacks had it been acted on before it was fully checked.
TEST(RoomRules, AMalformedServerMessageIsDroppedAndCountedBeforeItTouchesTheClient) {
    Harness h(Harness::Kind::Memory);
    TestPlayer& a = h.connect("A", "user-a");  // the network's first client: peer 1
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, simpleRoom()));
    // B's view has no writer, so it streams no state of its own. Any read seen on A's copy would
    // have to come from the forged relay below.
    uint32_t thing = b->instantiate("Thing", {}, 0);
    ASSERT_TRUE(h.runUntil([&] { return a.host.view(thing) != nullptr; }));
    FakeView& seen = *a.host.view(thing);
    const int bActor = b->localActor();

    // The first record is valid and names a view that A holds. If records were applied while the
    // framing was still being read, this one would reach the view before the broken second was
    // found.
    std::string goodRecord;
    StreamEncoder encoder;
    StreamWriter state;
    state.write(int32_t{5});
    encoder.encode(state.slots(), goodRecord, true);
    std::string relay(1, static_cast<char>(Op::StreamRelay));
    StreamRecordAppender framing;
    framing.append(relay, thing, goodRecord);
    relay += "\x02\x7f";  // a second record that claims more bytes than follow

    // One extra byte turns an otherwise complete message into one that must be refused as a whole.
    const std::string junk(1, '\0');
    // Most cases name real actors, views or properties, so acting on them would show in the checks
    // below. The destroy id is 1 shifted by 40, which would become 0 if cut to 32 bits instead of
    // refused.
    const struct {
        const char* what;
        std::string message;
    } cases[] = {
        {"master switch with bytes left over", encodeMessage(msg::MasterChanged{bActor}) + junk},
        {"player left with bytes left over", encodeMessage(msg::PlayerLeft{bActor}) + junk},
        {"kick cut before its reason",
         WireWriter(static_cast<uint8_t>(Op::Kicked)).varint(9).take()},
        {"room properties with bytes left over",
         encodeMessage(msg::PropertiesChanged{0, 0, {{"地图", Value("别处")}}}) + junk},
        {"newcomer whose properties are not a map",
         WireWriter(static_cast<uint8_t>(Op::PlayerJoined))
             .varint(7)
             .str("X")
             .str("user-x")
             .value(Value(3))
             .take()},
        {"call with bytes left over", WireWriter(static_cast<uint8_t>(Op::RpcEvent))
                                              .varint(bActor)
                                              .varint(thing)
                                              .str("Ping")
                                              .value(Value(Value::Array{}))
                                              .take() +
                                          junk},
        {"destroy naming a view id beyond 32 bits",
         WireWriter(static_cast<uint8_t>(Op::Destroyed)).varint(uint64_t{1} << 40).take()},
        {"stream records whose framing breaks after the first", relay},
        {"an operation nobody knows", std::string("\x7f\x01", 2)},
    };
    for (const auto& c : cases)
        h.memory()->send(1, kChannelReliable, framedMessage(c.message), true);
    h.settle(5);

    // One count per message: a case that was accepted, or counted twice, would shift the total.
    EXPECT_EQ(a->malformedDropped(), std::size(cases));
    EXPECT_TRUE(a->inRoom());
    EXPECT_EQ(a->masterClient(), a->localActor());
    EXPECT_EQ(a->players().size(), 2u);
    EXPECT_EQ(a->roomProperties().at("地图"), Value("森林运动会一"));
    EXPECT_TRUE(a->hasView(thing));
    EXPECT_TRUE(seen.calls.empty());
    EXPECT_TRUE(seen.reads.empty());
    EXPECT_EQ(a.events.kicked, 0);
    EXPECT_TRUE(a.events.masters.empty());
    EXPECT_TRUE(a.events.leftPlayers.empty());
    // The same messages whole are acted on.
    h.memory()->send(1, kChannelReliable, framedMessage(encodeMessage(msg::MasterChanged{bActor})),
                     true);
    h.settle(2);
    // The first case without its extra byte now moves the master, so it was the leftover byte that
    // got it dropped, and the connection still works after all the refusals.
    EXPECT_EQ(a->masterClient(), bActor);
    EXPECT_EQ(a->malformedDropped(), std::size(cases));
}

}  // namespace
}  // namespace hh::test
