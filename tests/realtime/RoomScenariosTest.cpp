// Room behaviour the game relies on, run over the in-memory network, over UDP loopback, and
// over UDP with the server split into shards (players then often meet across shards).
#include <gtest/gtest.h>

#include "RealtimeHarness.h"
#include "platform/net/protocol/Wire.h"

namespace hh::test {
namespace {

// These tests drive several clients against one realtime server and run once per transport. A test
// connects its players, brings them into a room through gather, createRoom or joinRoom, issues
// client calls, and lets the harness run with settle or runUntil before checking the outcome on
// another client. Outcomes are read in three places: the client's own state through `->`, the
// notifications gathered in `events`, and the objects and calls recorded by `host`. settle runs a
// fixed stretch and suits checks that something did not happen, while runUntil waits for a
// condition and reports whether it came true.
class RoomScenarios : public ::testing::TestWithParam<Harness::Kind> {
  protected:
    // gtest builds a new fixture for every test, so each starts with its own server and no rooms;
    // that is why "r" can be reused as a room name throughout.
    Harness h{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Transports, RoomScenarios,
                         ::testing::Values(Harness::Kind::Memory, Harness::Kind::Udp,
                                           Harness::Kind::UdpShards),
                         [](const auto& info) {
                             // The name ends up in the test's name, and gtest wants it unique and
                             // made of letters, digits and underscores. A fourth Kind would fall
                             // into the last branch and clash with "UdpShards", so it needs a
                             // branch of its own.
                             return info.param == Harness::Kind::Memory ? "Memory"
                                    : info.param == Harness::Kind::Udp  ? "Udp"
                                                                        : "UdpShards";
                         });

RoomCreateOptions publicRoom(const std::string& map = "森林运动会一") {
    RoomCreateOptions o;
    o.maxPlayers = 4;
    o.properties = {{"地图", Value(map)},
                    {"密码", Value("公共房间")},
                    {"口令", Value("没有密码")},
                    {"黑名单", Value("")},
                    {"道具", Value(true)}};
    // A random join can filter on these keys, as the search for "口令" below does. Being named here
    // does not guarantee being listed: the lobby row of a coded room comes without its "口令".
    o.lobbyKeys = {"地图", "密码", "口令", "黑名单", "道具"};
    return o;
}

// Only the two values change. "口令" stays among the lobby keys, so when a listing lacks it, the
// server held it back; the creator did ask for it.
RoomCreateOptions codedRoom(const std::string& code) {
    RoomCreateOptions o = publicRoom();
    o.properties["密码"] = Value("密码房间");
    o.properties["口令"] = Value(code);
    return o;
}

TEST_P(RoomScenarios, LateJoinerReplaysCreationsAndBufferedCallsInOrderWithoutDestroyed) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    TestPlayer& late = h.connect("Late", "user-late");
    ASSERT_TRUE(h.gather("r", {&a, &b}, publicRoom()));

    // instantiate returns the view id, and 0 when the creation is refused.
    uint32_t mine = a->instantiate("PairCharacter", {1, 2, 0}, 0);
    uint32_t doomed = a->instantiate("Deadbody", {0, 0, 0}, 0);
    ASSERT_NE(mine, 0u);
    a->rpc(mine, "IceOnforallRPC", RpcTarget::AllBuffered, {});
    // Lets A's call reach the server before B sends. Without the pause the two come from different
    // connections and the expected order would not be fixed.
    h.settle(3);
    // B's call on A's object, after A's: the order holds across senders.
    b->rpc(mine, "Biteme", RpcTarget::OthersBuffered, {Value(3)});
    // Buffered by B on an object A later destroys. It must vanish from the replay with the object,
    // although its sender never withdrew it.
    b->rpc(doomed, "Hideme", RpcTarget::AllBuffered, {});
    a->rpc(mine, "Chat", RpcTarget::All, {Value("not buffered")});
    h.settle(3);
    a->rpc(mine, "IceOffforallRPC", RpcTarget::AllBuffered, {});
    h.settle(3);
    ASSERT_TRUE(a->destroy(doomed));
    h.settle(3);

    late->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return late->inRoom(); }));
    h.settle(5);
    // Of two creations and five calls, one creation and three calls remain: "Deadbody" and its
    // "Hideme" went with the destroy, and "Chat" was sent to All, which is not buffered. The log
    // is compared whole, so an extra entry fails as surely as a missing or misplaced one.
    std::vector<std::string> expected{
        "create:PairCharacter", std::to_string(mine) + ":IceOnforallRPC",
        std::to_string(mine) + ":Biteme", std::to_string(mine) + ":IceOffforallRPC"};
    EXPECT_EQ(late.host.log, expected);
    EXPECT_EQ(late->ownerOf(mine), a->localActor());
    EXPECT_EQ(late->creatorOf(mine + 1), a->localActor());
}

TEST_P(RoomScenarios, RoomOwnedObjectsSurviveTheirCreatorAndFollowTheMaster) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, publicRoom()));
    // The last argument makes the object belong to the room instead of to A. The "Deadbody"
    // created next leaves it out and serves as the contrast: it has to disappear when A leaves.
    uint32_t watchdog = a->instantiate("RoomOBJ_Control", {}, 0, {}, true);
    uint32_t personal = a->instantiate("Deadbody", {}, 0);
    a->rpc(watchdog, "Parent_Change", RpcTarget::AllBuffered, {Value(1), Value(2)});
    // Only the master creates room-owned objects.
    EXPECT_EQ(b->instantiate("Dilei", {}, 0, {}, true), 0u);
    h.settle(3);
    ASSERT_TRUE(b->hasView(watchdog));

    a->leaveRoom();
    ASSERT_TRUE(h.runUntil([&] { return b->isMasterClient(); }));
    h.settle(3);
    EXPECT_TRUE(b->hasView(watchdog));
    EXPECT_FALSE(b->hasView(personal));
    EXPECT_EQ(b->ownerOf(watchdog), b->localActor());
    // Exactly one master change is reported to B, naming B itself; a repeated notification would
    // fail here.
    EXPECT_EQ(b.events.masters, std::vector<int>{b->localActor()});
    // The buffered call of the departed master stays with the object.
    TestPlayer& late = h.connect("Late", "user-late");
    // Late connected after A had gone, so whatever it replays outlived A's stay in the room.
    late->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return late->inRoom(); }));
    h.settle(5);
    EXPECT_EQ(late.host.log,
              (std::vector<std::string>{"create:RoomOBJ_Control",
                                        std::to_string(watchdog) + ":Parent_Change"}));
}

TEST_P(RoomScenarios, MasterSwitchIsACompareAndSetOnTheCurrentMaster) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    TestPlayer& c = h.connect("C", "user-c");
    ASSERT_TRUE(h.gather("r", {&a, &b, &c}, publicRoom()));
    // No settle stands between the two requests, so both are made while A is still master. Once
    // the first is applied, the second expects a master who is no longer current and is refused
    // instead of taking the role from the winner.
    b->setMasterClientToSelf();
    c->setMasterClientToSelf();
    h.settle(10);
    // The first to arrive wins and the other is refused. On one socket that is B, who sent
    // first; shards take their sockets in their own time, so there either may win.
    bool bWon = a->masterClient() == b->localActor();
    if (GetParam() != Harness::Kind::UdpShards) {
        EXPECT_TRUE(bWon);
    }
    TestPlayer& winner = bWon ? b : c;
    TestPlayer& loser = bWon ? c : b;
    EXPECT_EQ(a->masterClient(), winner->localActor());
    EXPECT_EQ(loser->masterClient(), winner->localActor());
    // The loser hears of the refusal exactly once, and the winner below hears of none.
    ASSERT_EQ(loser.events.failures.size(), 1u);
    EXPECT_EQ(loser.events.failures[0].first, Op::SetMaster);
    EXPECT_TRUE(winner.events.failures.empty());
}

TEST_P(RoomScenarios, DuplicateRoomNameFailsWith32766) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    a->createRoom("A的房间", publicRoom());
    ASSERT_TRUE(h.runUntil([&] { return a->inRoom(); }));
    b->createRoom("A的房间", publicRoom());
    ASSERT_TRUE(h.runUntil([&] { return b.events.createFailed != 0; }));
    // The bare number is checked instead of a named constant, so renumbering the constant would
    // show up here.
    EXPECT_EQ(b.events.createFailed, 32766);
    // Another application version is another world: the name is free there.
    TestPlayer& other = h.connect("O", "user-o", "2.0");
    other->createRoom("A的房间", publicRoom());
    EXPECT_TRUE(h.runUntil([&] { return other->inRoom(); }));
}

// Each of the first three rooms is unfit in its own way: "coded" has another "口令", "tutorial" is
// invisible and lacks the key, and "full" matches the filter but has no seat left. Repeating the
// same search after "public" appears shows that the filter can match, so the first failure was not
// caused by a filter that never does.
TEST_P(RoomScenarios, JoinRandomUsesTheFilterAndNeverPicksCodedClosedOrFullRooms) {
    TestPlayer& owner1 = h.connect("O1", "u1");
    TestPlayer& owner2 = h.connect("O2", "u2");
    TestPlayer& owner3 = h.connect("O3", "u3");
    TestPlayer& seeker = h.connect("S", "u4");
    owner1->createRoom("coded", codedRoom("0427"));
    RoomCreateOptions tutorial;
    tutorial.maxPlayers = 2;
    tutorial.visible = false;
    tutorial.properties = {{"地图", Value("Tutourial")}};
    tutorial.lobbyKeys = {"地图"};
    owner2->createRoom("tutorial", tutorial);
    RoomCreateOptions full = publicRoom();
    // The creator takes the only seat, so the room is full from the moment it exists.
    full.maxPlayers = 1;
    owner3->createRoom("full", full);
    // The rooms have to exist before the search; otherwise it could fail merely because the server
    // was still empty.
    h.settle(10);
    seeker->joinRandomRoom({{"口令", Value("没有密码")}});
    ASSERT_TRUE(h.runUntil([&] { return seeker.events.randomFailed != 0; }));
    EXPECT_EQ(seeker.events.randomFailed, 32760);

    TestPlayer& owner4 = h.connect("O4", "u5");
    owner4->createRoom("public", publicRoom());
    h.settle(5);
    seeker->joinRandomRoom({{"口令", Value("没有密码")}});
    ASSERT_TRUE(h.runUntil([&] { return seeker->inRoom(); }));
    EXPECT_EQ(seeker->roomName(), "public");
}

TEST_P(RoomScenarios, RoomCodeIsCheckedByTheServerAndNeverListed) {
    TestPlayer& owner = h.connect("O", "u1");
    TestPlayer& guest = h.connect("G", "u2");
    // The guest is in the lobby before the room is created, so the row reaches it as a change to a
    // list it already follows.
    guest->joinLobby();
    h.settle(3);
    owner->createRoom("coded", codedRoom("0427"));
    ASSERT_TRUE(h.runUntil([&] { return guest->roomList().count("coded") == 1; }));
    const RoomListEntry& row = guest->roomList().at("coded");
    EXPECT_TRUE(row.needsCode);
    EXPECT_EQ(row.properties.count("口令"), 0u);
    EXPECT_EQ(row.properties.at("地图"), Value("森林运动会一"));

    guest->leaveLobby();
    guest->joinRoom("coded", "1234");
    ASSERT_TRUE(h.runUntil([&] { return guest.events.joinFailed != 0; }));
    EXPECT_EQ(guest.events.joinFailed, code::WrongRoomCode);
    // The same client tries again with the right code: one refusal does not shut it out.
    guest->joinRoom("coded", "0427");
    ASSERT_TRUE(h.runUntil([&] { return guest->inRoom(); }));
    // Members still see the code in the room properties.
    EXPECT_EQ(guest->roomProperties().at("口令"), Value("0427"));
}

TEST_P(RoomScenarios, ProtectedKeysCannotBeRewrittenByClients) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, publicRoom()));
    // One call carries a protected key and an ordinary one. The first is ignored and the second
    // still applied, so a protected key does not void the whole request.
    b->setRoomProperties({{"黑名单", Value("user-a")}, {"StartTimeWheel", Value(123)}});
    h.settle(5);
    EXPECT_EQ(a->roomProperties().at("黑名单"), Value(""));
    EXPECT_EQ(a->roomProperties().at("StartTimeWheel"), Value(123));
    // Last write wins on ordinary keys; null deletes.
    a->setRoomProperties({{"StartTimeWheel", Value()}});
    h.settle(5);
    EXPECT_EQ(b->roomProperties().count("StartTimeWheel"), 0u);
}

TEST_P(RoomScenarios, NonOwnerStreamsAndDestroysAreDropped) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    TestPlayer& c = h.connect("C", "user-c");
    ASSERT_TRUE(h.gather("r", {&a, &b, &c}, publicRoom()));
    // Room-owned, and owned by A for now as the master who created it. The takeover by B further
    // down depends on this kind of object.
    uint32_t id = a->instantiate("Zhadan", {}, 0, {}, true);
    h.settle(5);
    FakeView* onA = a.host.view(id);
    FakeView* onB = b.host.view(id);
    FakeView* onC = c.host.view(id);
    ASSERT_TRUE(onA && onB && onC);
    onA->writer = [](StreamWriter& w) { w.write(int32_t{7}), w.write("owner"); };
    // B's copy claims to write too; its client does not send for a view it does not own...
    onB->writer = [](StreamWriter& w) { w.write(int32_t{666}), w.write("forged"); };
    ASSERT_TRUE(h.runUntil([&] { return onC->reads.size() >= 3; }));
    EXPECT_EQ(onC->lastInt, 7);
    EXPECT_EQ(onC->lastString, "owner");
    EXPECT_EQ(onA->reads.size(), 0u);  // the owner never reads its own object
    // ...and a forged stream, destroy or room-owned creation sent by hand is refused.
    RawPeer& forger = h.rawPeer("user-forger", "r");
    // Counts are taken before the forgeries because only the increase matters.
    uint64_t refusedBefore = h.droppedNotAllowed();
    size_t readsBefore = onC->reads.size();
    std::string record;
    StreamEncoder encoder;
    StreamWriter forged;
    forged.write(int32_t{999});
    encoder.encode(forged.slots(), record, true);
    // The message is the op byte, the view id in zigzag form, the length of the record, then the
    // record itself.
    forger.send(WireWriter(static_cast<uint8_t>(Op::StreamBatch))
                    .zigzag(id)
                    .varint(record.size())
                    .raw(record)
                    .take(),
                kChannelStream, false);
    forger.send(WireWriter(static_cast<uint8_t>(Op::Destroy)).varint(id).take());
    h.settle(10);
    // Exactly two more refusals, one for the stream and one for the destroy. B's writer adds none,
    // because its client never sent anything for a view it did not own.
    EXPECT_EQ(h.droppedNotAllowed(), refusedBefore + 2);
    EXPECT_TRUE(c->hasView(id));
    for (size_t i = readsBefore; i < onC->reads.size(); ++i) EXPECT_EQ(onC->lastInt, 7);
    b->transferOwnership(id, b->localActor());  // anyone may take a room object over...
    // B's writer has been in place all along; 666 reaches C only now that B's client counts itself
    // the owner and starts to send.
    ASSERT_TRUE(h.runUntil([&] { return onC->lastInt == 666; }));
    EXPECT_EQ(c->ownerOf(id), b->localActor());
    EXPECT_EQ(a->ownerOf(id), b->localActor());
    // ...and then only the new owner streams it.
    size_t readsOnA = onA->reads.size();
    // Waits for at least three new reads on A, which had none while it was the owner.
    ASSERT_TRUE(h.runUntil([&] { return onA->reads.size() > readsOnA + 2; }));
    EXPECT_EQ(onA->lastInt, 666);
    EXPECT_FALSE(a->destroy(id));  // the old owner may no longer destroy it
    EXPECT_TRUE(b->destroy(id));
    h.settle(5);
    EXPECT_FALSE(c->hasView(id));
}

TEST_P(RoomScenarios, RelayedCallsCarryTheRealSenderWhateverTheArgumentsSay) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, publicRoom()));
    uint32_t body = a->instantiate("PairCharacter", {}, 0);
    h.settle(5);
    // B passes A's user id and name as arguments. The receiver must still see B as the sender,
    // while the arguments themselves arrive unchanged.
    b->rpc(body, "Igotinvite", RpcTarget::All, {Value("user-a"), Value("A")});
    h.settle(5);
    FakeView* onA = a.host.view(body);
    ASSERT_EQ(onA->calls.size(), 1u);
    EXPECT_EQ(onA->calls[0].sender.userId, "user-b");
    EXPECT_EQ(onA->calls[0].sender.actor, b->localActor());
    EXPECT_EQ(onA->calls[0].args[0], Value("user-a"));
    // "All" runs at once on the sender.
    EXPECT_EQ(b.host.view(body)->calls.size(), 1u);
}

TEST_P(RoomScenarios, OwnershipTransferReachesOthersBeforeTheSendersLaterCalls) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    TestPlayer& c = h.connect("C", "user-c");
    ASSERT_TRUE(h.gather("r", {&a, &b, &c}, publicRoom()));
    uint32_t body = a->instantiate("PairCharacter", {}, 0);
    h.settle(5);
    FakeView* onB = b.host.view(body);
    int ownerSeenAtCall = 0;
    onB->log = nullptr;
    // Sent back to back with no settle between them, so B must handle the transfer before the call
    // that follows it.
    a->transferOwnership(body, b->localActor());
    a->rpc(body, "Controllerupdate", RpcTarget::All, {});
    ASSERT_TRUE(h.runUntil([&] {
        // Samples the owner at the first check that finds the call; 0 means not sampled yet. Had
        // the transfer come later than the call, the sample would hold A's actor number.
        if (!onB->calls.empty() && ownerSeenAtCall == 0) ownerSeenAtCall = b->ownerOf(body);
        return !onB->calls.empty();
    }));
    EXPECT_EQ(ownerSeenAtCall, b->localActor());
    EXPECT_TRUE(b->isMine(body));
    EXPECT_EQ(c->ownerOf(body), b->localActor());
    // A transfer changes the owner but leaves the creator as it was.
    EXPECT_EQ(c->creatorOf(body), a->localActor());
}

TEST_P(RoomScenarios, PlayerPropertiesSetBeforeJoiningTravelIntoEveryRoom) {
    TestPlayer& a = h.addUnconnected("A", "user-a");
    a->setLocalPlayerProperties({{"XingxiangID", Value(3)}});
    a->connect("127.0.0.1", h.port());
    ASSERT_TRUE(h.runUntil([&] { return a->isConnected(); }));
    // Set after connecting but before any room. It adds to the earlier properties, so B must see
    // both keys.
    a->setLocalPlayerProperties({{"WeaponID", Value(1)}});
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("r", {&a, &b}, publicRoom()));
    const PlayerInfo* seen = b->player(a->localActor());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->properties.at("XingxiangID"), Value(3));
    EXPECT_EQ(seen->properties.at("WeaponID"), Value(1));
    EXPECT_EQ(seen->userId, "user-a");
    EXPECT_EQ(seen->nickname, "A");
}

TEST_P(RoomScenarios, LeavingARoomFiresConnectedToMasterAgain) {
    TestPlayer& a = h.connect("A", "user-a");
    ASSERT_EQ(a.events.connectedToMaster, 1);
    ASSERT_TRUE(h.gather("r", {&a}, publicRoom()));
    a->leaveRoom();
    ASSERT_TRUE(h.runUntil([&] { return a.events.left == 1; }));
    // The wait above was for `left` alone, so the second notification has to be in by the time
    // leaving is reported.
    EXPECT_EQ(a.events.connectedToMaster, 2);
    EXPECT_EQ(h.roomCount(), 0u);  // an empty room closes at once
}

TEST_P(RoomScenarios, ModeratorKickBansThroughTheServerAndBannedUsersAreRefused) {
    // The password hash belongs to the settings a server is built with, so this test runs its own
    // harness `m` instead of the fixture's `h`.
    realtime::ServerSettings settings = testServerSettings();
    settings.moderatorPasswordHash = realtime::hashPassword("s3cret", 1000);
    Harness m(GetParam(), settings);
    TestPlayer& mod = m.connect("Mod", "user-mod");
    TestPlayer& bad = m.connect("Bad", "user-bad");
    ASSERT_TRUE(m.gather("r", {&mod, &bad}, publicRoom()));
    mod->moderatorKick("wrong", bad->localActor());
    ASSERT_TRUE(m.runUntil([&] { return !mod.events.failures.empty(); }));
    // A wrong password brings the moderator a failure and leaves the target in the room.
    EXPECT_TRUE(bad->inRoom());
    mod->moderatorKick("s3cret", bad->localActor());
    ASSERT_TRUE(m.runUntil([&] { return !bad->inRoom(); }));
    EXPECT_EQ(bad.events.kicked, code::BannedFromRoom);
    // The server writes the ban into the room's own "黑名单", a key that clients cannot change
    // themselves.
    EXPECT_EQ(mod->roomProperties().at("黑名单"), Value("user-bad"));
    bad->joinRoom("r");
    ASSERT_TRUE(m.runUntil([&] { return bad.events.joinFailed != 0; }));
    EXPECT_EQ(bad.events.joinFailed, code::BannedFromRoom);
}

TEST_P(RoomScenarios, FindFriendsReportsOnlineStateAndRoom) {
    TestPlayer& a = h.connect("A", "user-a");
    TestPlayer& b = h.connect("B", "user-b");
    ASSERT_TRUE(h.gather("room-b", {&b}, publicRoom()));
    a->findFriends({"user-b", "user-nobody"});
    // An unknown user is reported as offline instead of being left out, so two answers are due, in
    // the order of the request.
    ASSERT_TRUE(h.runUntil([&] { return a.events.friends.size() == 2; }));
    EXPECT_TRUE(a.events.friends[0].online);
    EXPECT_EQ(a.events.friends[0].room, "room-b");
    EXPECT_FALSE(a.events.friends[1].online);
}

}  // namespace
}  // namespace hh::test
