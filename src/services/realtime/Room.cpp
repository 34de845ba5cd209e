// One room: admission and its lobby entry, members joining (with the replay of the event log)
// and leaving, properties, remote calls, networked objects and owners, the master client,
// streams, the scene, bans and vote kicks.
//
// Sections: admission and listing · members · properties and calls · objects and owners ·
// master, streams and scene · moderation.
#include "Room.h"

#include <algorithm>

#include "EventLine.h"
#include "PropertyLimits.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/StreamFraming.h"

namespace hh::realtime {

namespace msg = net::msg;
using net::Op;
using net::Value;

namespace {

msg::Player playerOf(int actor, const Session& s) {
    return {actor, s.nickname, s.userId, s.properties};
}

// Empty pieces are kept: "a,,b" split at "," gives "a", "" and "b". An empty separator returns
// nothing, since find() would match it at the same place forever.
std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    if (text.empty() || separator.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        // At the last piece `at` is npos, and substr() cuts the huge count down to the end of the
        // text.
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return out;
}

}  // namespace

Room::Room(ServerContext& ctx, std::string appVersion, RoomOptions options)
    : ctx_(ctx),
      appVersion_(std::move(appVersion)),
      options_(std::move(options)),
      protectedKeys_(ctx.settings.protectedKeyList()),
      cache_(ctx.settings.cacheMaxEntries, ctx.settings.cacheMaxBytes) {
    // A room created with a ban list property starts with those users banned. This reads options_,
    // since the `options` parameter has already been moved from.
    if (const Value* list = options_.properties.count(ctx.settings.banListKey)
                                ? &options_.properties.at(ctx.settings.banListKey)
                                : nullptr)
        for (auto& id : splitList(list->asString(), ctx.settings.banListSeparator))
            if (!id.empty()) banned_.insert(id);
}

// ---- Admission and listing --------------------------------------------------------------

bool Room::needsCode() const {
    // True only when the code property exists, is a string and differs from the value that means
    // no code. admission() relies on this when it fetches the code without checking again.
    auto it = options_.properties.find(ctx_.settings.codeKey);
    return it != options_.properties.end() && it->second.isString() &&
           *it->second.string() != ctx_.settings.noCodeValue;
}

std::vector<std::string> Room::memberUserIds() const {
    std::vector<std::string> ids;
    for (const Member& m : members_) ids.push_back(m.session->userId);
    return ids;
}

int32_t Room::admission(const Session& session, std::string_view code) const {
    // The order decides which reason is reported: a room both closed and full answers GameClosed.
    // Nothing is changed here, and join() does not repeat these checks, so they must come before
    // it.
    if (!options_.open) return net::code::GameClosed;
    if (full()) return net::code::GameFull;
    if (banned_.count(session.userId)) return net::code::BannedFromRoom;
    if (needsCode() &&
        !net::constantTimeEquals(code, *options_.properties.at(ctx_.settings.codeKey).string()))
        return net::code::WrongRoomCode;
    return net::code::Ok;
}

// A key that the room does not list in the lobby fails the match even if the room holds that very
// value, so a search cannot probe unlisted properties. An empty filter matches.
bool Room::matches(const net::PropertyMap& expected) const {
    for (const auto& [k, v] : expected) {
        if (std::find(options_.lobbyKeys.begin(), options_.lobbyKeys.end(), k) ==
            options_.lobbyKeys.end())
            return false;
        auto it = options_.properties.find(k);
        if (it == options_.properties.end() || !(it->second == v)) return false;
    }
    return true;
}

msg::RoomListEntry Room::listEntry(bool removed) const {
    msg::RoomListEntry e;
    e.name = options_.name;
    // The count travels in one byte; without the cap, 300 members would show as 44.
    e.players = static_cast<uint8_t>(std::min<size_t>(members_.size(), 255));
    e.limit = options_.limit;
    e.flags = (options_.open ? net::kRoomOpen : 0) | (options_.visible ? net::kRoomVisible : 0) |
              (removed ? net::kRoomRemoved : 0) | (needsCode() ? net::kRoomNeedsCode : 0);
    if (!removed)
        for (const auto& key : options_.lobbyKeys) {
            // The code itself stays out of the listing; the flag above only says that one is
            // needed.
            if (key == ctx_.settings.codeKey && needsCode()) continue;
            auto it = options_.properties.find(key);
            if (it != options_.properties.end()) e.properties.insert_or_assign(key, it->second);
        }
    return e;
}

Session* Room::member(int actor) const {
    for (const auto& m : members_)
        if (m.actor == actor) return m.session;
    return nullptr;
}

// With an `except` of 0 nobody is left out, as 0 stands for no actor: master_ is 0 in an empty
// room, and so is the owner of an unknown view.
void Room::toMembers(const std::string& message, int except) {
    for (const auto& m : members_)
        if (m.actor != except) ctx_.outbox.send(m.session->peer, message);
}

// Only queues the reply. The caller decides whether to stop: setRoomProperties() goes on with the
// keys that remain after a refusal.
void Room::fail(Session& s, Op op, int32_t code, std::string_view message) {
    ctx_.outbox.send(s.peer, net::encodeMessage(msg::OpFailed{static_cast<uint8_t>(op), code,
                                                              std::string(message)}));
}

void Room::notifyLobby() {
    if (ctx_.roomChanged) ctx_.roomChanged(*this);
}

// Ids below kViewIdsPerActor belong to the scene and have no entry in views_. They follow the
// master until setOwner() records someone else.
int Room::ownerOf(uint32_t viewId) const {
    if (viewId < net::kViewIdsPerActor) {
        auto it = sceneOwners_.find(viewId);
        return it == sceneOwners_.end() ? master_ : it->second;
    }
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second.owner;
}

// A scene id is accepted by its range alone, because the server holds no list of the objects
// placed in the scene.
bool Room::viewKnown(uint32_t viewId) const {
    return (viewId > 0 && viewId < net::kViewIdsPerActor) || views_.count(viewId);
}

std::string Room::instantiatedMessage(const Group& g) const {
    msg::Instantiated m;
    m.creator = g.creator;
    m.templateName = g.templateName;
    // Owners are looked up when the message is built, so a late joiner learns who holds each view
    // now, not who held it at creation.
    for (uint32_t v : g.views) m.views.push_back({v, ownerOf(v)});
    m.x = g.x, m.y = g.y, m.z = g.z, m.rotation = g.rotation;
    m.flags = g.roomOwned ? net::kInstantiateRoomOwned : 0;
    m.data.bytes = g.data;
    return net::encodeMessage(m);
}

// ---- Members ----------------------------------------------------------------------------

bool Room::join(Session& session) {
    // The number is only taken once the snapshot is known to fit, so a refused join leaves the
    // room and the session as they were.
    int actor = nextActor_;
    msg::Joined snapshot;
    snapshot.room = options_.name;
    snapshot.actor = actor;
    // The first to join becomes master. The snapshot has to say so already, although master_ is
    // set further down.
    snapshot.master = master_ == 0 ? actor : master_;
    snapshot.limit = options_.limit;
    snapshot.flags =
        (options_.open ? net::kRoomOpen : 0) | (options_.visible ? net::kRoomVisible : 0);
    snapshot.scene = scene_;
    snapshot.properties = options_.properties;
    for (const auto& m : members_) snapshot.players.push_back(playerOf(m.actor, *m.session));
    snapshot.players.push_back(playerOf(actor, session));
    for (const auto& [view, owner] : sceneOwners_) snapshot.sceneOwners.push_back({view, owner});
    std::string encoded = net::encodeMessage(snapshot);
    // A client takes a snapshot of 1 MB at most; past that it could never finish joining.
    if (encoded.size() > ctx_.settings.maxSnapshotBytes) return false;
    ++nextActor_;
    session.room = this;
    session.actor = actor;
    session.inLobby = false;
    // Joining counts as a sign of life: a master that has not streamed yet still gets the full
    // silence period in setMaster().
    session.lastStreamMs = ctx_.nowMs;
    members_.push_back({actor, &session});
    if (master_ == 0) master_ = actor;
    if (ctx_.memberChanged) ctx_.memberChanged(session);
    // The snapshot is queued before the replay, since the replayed events refer to the players and
    // owners it names.
    ctx_.outbox.send(session.peer, encoded);

    // The log in the order received: creations with their current owners, then calls.
    cache_.forEach([&](const EventCache::Entry& e) {
        if (e.kind == EventCache::Entry::Kind::Call) {
            ctx_.outbox.send(session.peer, e.bytes);
            return;
        }
        // A creation entry holds only the root id; the message is built from the group as it
        // stands now.
        auto g = groups_.find(e.viewId);
        if (g != groups_.end()) ctx_.outbox.send(session.peer, instantiatedMessage(g->second));
    });
    ctx_.outbox.send(session.peer, net::encodeMessage(msg::ReplayEnd{}));

    // The newcomer is left out, as its snapshot already lists it among the players.
    toMembers(net::encodeMessage(msg::PlayerJoined{playerOf(actor, session)}), actor);
    notifyLobby();
    return true;
}

// The order matters. The member is removed first, so that the messages below reach only those who
// stay. Its own objects go next, then the master role moves on, and only then are the objects it
// merely held given back, because some of them fall to the new master. Calling it for a session
// that is not a member does nothing.
void Room::leave(Session& session) {
    // Kept in a local, as the session's number is reset below while the clean-up still needs it.
    int actor = session.actor;
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.session == &session; });
    if (it == members_.end()) return;
    members_.erase(it);
    session.room = nullptr;
    session.actor = 0;
    if (ctx_.memberChanged) ctx_.memberChanged(session);
    ctx_.outbox.send(session.peer, net::encodeMessage(msg::Left{}));
    if (members_.empty()) {
        master_ = 0;
        return;  // the room closes at once; the server drops it
    }
    toMembers(net::encodeMessage(msg::PlayerLeft{actor}));

    // The leaver's own objects go with it; room-owned ones stay.
    std::vector<uint32_t> doomed;
    // Roots are gathered first because destroyGroup() erases from groups_, which would break the
    // loop.
    for (const auto& [root, g] : groups_)
        if (!g.roomOwned && g.creator == actor) doomed.push_back(root);
    for (uint32_t root : doomed) destroyGroup(root, true);

    // join() appends, so the front is the member that has been here longest.
    if (master_ == actor) changeMaster(members_.front().actor);

    // Objects it only held go back: to their creator, or to the master for room objects.
    for (auto& [id, view] : views_) {
        if (view.owner != actor) continue;
        const Group& g = groups_.at(view.group);
        // If actor 2 created a car and actor 3 was driving it, the car returns to 2 when 3 leaves;
        // a room-owned car goes to the master. setOwner() only overwrites an existing entry here,
        // so the loop over the map stays valid.
        setOwner(id, g.roomOwned || !member(g.creator) ? master_ : g.creator, 0);
    }
    for (auto& [id, owner] : sceneOwners_)
        if (owner == actor) setOwner(id, master_, 0);

    votes_.erase(actor);
    // Votes against the leaver end without success. They are gathered first because endVote()
    // erases from votes_.
    std::vector<int> ended;
    for (const auto& [voter, vote] : votes_)
        if (vote.target == actor) ended.push_back(voter);
    for (int voter : ended) endVote(voter, false);
    notifyLobby();
}

// ---- Properties and calls ---------------------------------------------------------------

void Room::setRoomProperties(Session& sender, net::PropertyMap props) {
    bool refused = false;
    // Protected keys are taken out and reported, and the rest of the change still goes ahead.
    for (const auto& key : protectedKeys_)
        if (props.erase(key)) refused = true;
    if (refused) {
        ++ctx_.stats.droppedNotAllowed;
        fail(sender, Op::SetProperties, net::code::NotAllowed,
             "protected room properties are changed by the server only");
    }
    if (props.empty()) return;
    bool published = false;
    for (const auto& [k, v] : props)
        if (std::find(options_.lobbyKeys.begin(), options_.lobbyKeys.end(), k) !=
            options_.lobbyKeys.end())
            published = true;
    const ServerSettings& limits = ctx_.settings;
    net::PropertyMap merged;
    std::string breach = checkProperties(
        options_.properties, props,
        {limits.maxRoomPropertyKeys, limits.maxPropertyValueBytes, limits.maxRoomPropertyBytes},
        merged);
    // The lobby limit is tested only when a listed key is touched; other changes cannot alter the
    // listed size.
    if (breach.empty() && published &&
        propertyBytes(merged, options_.lobbyKeys) > limits.maxLobbyPropertyBytes)
        breach = "lobby-listed properties over " + std::to_string(limits.maxLobbyPropertyBytes) +
                 " bytes";
    // Up to here only `merged` was written, so a breach leaves the room's properties untouched.
    if (!breach.empty()) {
        ++ctx_.stats.droppedNotAllowed;
        fail(sender, Op::SetProperties, net::code::TooLarge, breach);
        return;
    }
    options_.properties = std::move(merged);
    // Null values stay in the message, so that the other members remove those keys too. The second
    // number is 0 for the room's properties; setPlayerProperties() puts the player's actor there.
    toMembers(net::encodeMessage(msg::PropertiesChanged{sender.actor, 0, std::move(props)}),
              sender.actor);
    if (published) notifyLobby();
}

// Applies the limits of setRoomProperties() to the options of a room yet to be created. Starting
// from an empty map, null values simply drop out.
std::string Room::checkCreation(const ServerSettings& limits, const RoomOptions& options) {
    net::PropertyMap merged;
    std::string breach = checkProperties(
        {}, options.properties,
        {limits.maxRoomPropertyKeys, limits.maxPropertyValueBytes, limits.maxRoomPropertyBytes},
        merged);
    if (!breach.empty()) return breach;
    // propertyBytes() skips names the room has no property for, so the length of the list needs a
    // limit of its own.
    if (options.lobbyKeys.size() > limits.maxRoomPropertyKeys) return "too many lobby keys";
    if (propertyBytes(merged, options.lobbyKeys) > limits.maxLobbyPropertyBytes)
        return "lobby-listed properties over " + std::to_string(limits.maxLobbyPropertyBytes) +
               " bytes";
    return {};
}

// Only relays. It neither checks a budget nor writes session.properties, from which join()
// describes the player to newcomers.
void Room::setPlayerProperties(Session& sender, const net::PropertyMap& props) {
    toMembers(net::encodeMessage(msg::PropertiesChanged{sender.actor, sender.actor, props}),
              sender.actor);
}

void Room::rpc(Session& sender, const msg::Rpc& m) {
    // The low two bits choose the target and the replace flag may accompany them; with another bit
    // set the call is dropped.
    if ((m.target & ~(3 | net::kRpcReplaceFlag)) || m.method.empty()) {
        ++ctx_.stats.droppedMalformed;
        return;
    }
    if (!viewKnown(m.viewId)) {
        ++ctx_.stats.droppedNotAllowed;
        return;  // the object is gone
    }
    auto target = static_cast<net::RpcTarget>(m.target & 3);
    // The relayed event names the real sender; the arguments are passed on untouched.
    std::string message =
        net::encodeMessage(msg::RpcEvent{sender.actor, m.viewId, m.method, m.args});
    ++ctx_.stats.relayedCalls;
    // The call goes to the other members whatever its target; the target only decides whether it
    // is also cached. Relaying comes first, so a full cache costs late joiners the call but not
    // those present.
    toMembers(message, sender.actor);
    if (net::isBuffered(target) &&
        !cache_.addCall(m.viewId, m.method, message, m.target & net::kRpcReplaceFlag)) {
        ++ctx_.stats.cacheRefused;
        fail(sender, Op::Rpc, net::code::CacheFull,
             "room event cache is full; the call was relayed but not cached");
    }
}

// ---- Objects and owners -----------------------------------------------------------------

void Room::instantiate(Session& sender, msg::Instantiate& m) {
    if (m.viewIds.empty() || m.templateName.empty()) {
        ++ctx_.stats.droppedMalformed;
        return;
    }
    Group g;
    g.templateName = std::move(m.templateName);
    g.views = std::move(m.viewIds);
    g.x = m.x, g.y = m.y, g.z = m.z, g.rotation = m.rotation;
    g.roomOwned = m.flags & net::kInstantiateRoomOwned;
    // Checked along with the ids below before anything is stored, so a refused request leaves no
    // trace in views_ or groups_.
    if (g.roomOwned && sender.actor != master_) {
        ++ctx_.stats.droppedNotAllowed;
        fail(sender, Op::Instantiate, net::code::NotAllowed,
             "room-owned objects are created by the master client only");
        return;
    }
    std::set<uint32_t> seen;
    for (uint32_t v : g.views) {
        // Each id must lie in the sender's own range, must not be the range's first number, and
        // must be neither in use nor repeated. The set catches the same id given twice in one
        // request, which views_ cannot show yet.
        if (net::actorOfViewId(v) != static_cast<uint32_t>(sender.actor) ||
            v % net::kViewIdsPerActor == 0 || views_.count(v) || !seen.insert(v).second) {
            ++ctx_.stats.droppedNotAllowed;
            fail(sender, Op::Instantiate, net::code::InvalidOperation,
                 "view ids must be free ids of the sender's range");
            return;
        }
    }
    g.creator = sender.actor;
    // The first view stands for the whole object: it is the key in groups_, the id of the creation
    // in the log and the id that Destroyed names.
    g.root = g.views.front();
    int owner = g.roomOwned ? master_ : sender.actor;
    for (uint32_t v : g.views) views_[v] = {g.root, owner};
    g.data = std::string(m.data.bytes);
    Group& stored = groups_[g.root];
    stored = std::move(g);
    toMembers(instantiatedMessage(stored), sender.actor);
    // A template name of 10 characters with 20 bytes of data costs 94. On refusal the object stays
    // in the room; only the replay lacks it.
    if (!cache_.addCreation(stored.root, stored.templateName.size() + stored.data.size() + 64)) {
        ++ctx_.stats.cacheRefused;
        fail(sender, Op::Instantiate, net::code::CacheFull,
             "room event cache is full; late joiners will not see this object");
    }
}

void Room::destroyGroup(uint32_t root, bool announce) {
    auto it = groups_.find(root);
    if (it == groups_.end()) return;
    // The log and views_ are cleared through the group's own list of views, so the group itself
    // must be erased last.
    cache_.removeViews(it->second.views);
    for (uint32_t v : it->second.views) views_.erase(v);
    groups_.erase(it);
    if (announce) toMembers(net::encodeMessage(msg::Destroyed{root}));
}

void Room::destroy(Session& sender, uint32_t viewId) {
    auto it = views_.find(viewId);
    if (it == views_.end()) return;
    // Any view of an object may be named, but the owner of its root decides, and the whole group
    // goes.
    uint32_t root = it->second.group;
    if (ownerOf(root) != sender.actor) {
        ++ctx_.stats.droppedNotAllowed;
        return;
    }
    auto g = groups_.find(root);
    cache_.removeViews(g->second.views);
    for (uint32_t v : g->second.views) views_.erase(v);
    groups_.erase(g);
    // The sender is left out, unlike in destroyGroup(), which tells every member.
    toMembers(net::encodeMessage(msg::Destroyed{root}), sender.actor);
}

// `sender` is both named in the message and left out of the recipients; 0 marks a change by the
// server, which everyone hears. Callers check that the view exists, since the message goes out
// regardless.
void Room::setOwner(uint32_t viewId, int owner, int sender) {
    if (viewId < net::kViewIdsPerActor)
        sceneOwners_[viewId] = owner;
    else if (auto it = views_.find(viewId); it != views_.end())
        it->second.owner = owner;
    toMembers(net::encodeMessage(msg::OwnerChanged{sender, viewId, owner}), sender);
}

void Room::transferOwnership(Session& sender, uint32_t viewId, int newOwner) {
    if (!viewKnown(viewId) || !member(newOwner)) {
        ++ctx_.stats.droppedNotAllowed;
        return;
    }
    // A player's own objects (its character, its anchor) are given away by their owner only;
    // taken over by anyone, they could be destroyed by anyone. Level and room objects (a car
    // a player drives) go to whoever asks.
    auto view = views_.find(viewId);
    if (view != views_.end() && !groups_.at(view->second.group).roomOwned &&
        view->second.owner != sender.actor) {
        ++ctx_.stats.droppedNotAllowed;
        fail(sender, Op::TransferOwnership, net::code::NotAllowed,
             "a player's object changes owner at its owner's request only");
        return;
    }
    setOwner(viewId, newOwner, sender.actor);
}

// ---- Master, streams and scene ----------------------------------------------------------

void Room::changeMaster(int newMaster) {
    // Scene and room-owned objects held by the old master follow the role; those held by other
    // players stay with them, as do the old master's own objects. Scene views without a recorded
    // owner need no message, because ownerOf() already answers with the new master.
    int old = master_;
    master_ = newMaster;
    toMembers(net::encodeMessage(msg::MasterChanged{newMaster}));
    for (auto& [id, view] : views_)
        if (view.owner == old && groups_.at(view.group).roomOwned) setOwner(id, newMaster, 0);
    for (auto& [id, owner] : sceneOwners_)
        if (owner == old) setOwner(id, newMaster, 0);
}

void Room::setMaster(Session& sender, int expectedCurrent) {
    // Compare-and-set: of two clients that saw the same master, the first one wins.
    if (expectedCurrent != master_ || sender.actor == master_) {
        fail(sender, Op::SetMaster, net::code::InvalidOperation,
             "the master client has changed meanwhile");
        return;
    }
    // A take-over is for a master that has gone quiet; a live one keeps its role, so no member
    // can make itself master and wipe the level with a scene load.
    Session* current = member(master_);
    // With a silence of 5000 ms and a last stream at 20000, requests are refused until 25000. If
    // the master is no longer a member there is nothing to wait for.
    if (current && ctx_.nowMs < current->lastStreamMs + ctx_.settings.masterSilenceMs) {
        ++ctx_.stats.droppedNotAllowed;
        fail(sender, Op::SetMaster, net::code::NotAllowed, "the master client is still active");
        return;
    }
    changeMaster(sender.actor);
}

void Room::streamBatch(Session& sender, std::string_view records, bool reliable) {
    // The framing is checked whole before any record is relayed.
    relayed_.clear();
    // The collected records point into `records`, so relayed_ means something only during this
    // call; it is a member so that its memory is used again.
    bool framed = net::forEachStreamRecord(records, [&](uint32_t viewId, std::string_view record) {
        relayed_.push_back({viewId, record});
    });
    if (!framed) {
        ++ctx_.stats.droppedMalformed;
        return;
    }
    // A well-framed batch marks the sender as alive even if all its records are dropped below.
    sender.lastStreamMs = ctx_.nowMs;
    size_t kept = 0;
    for (const auto& r : relayed_) {
        // Records of views the sender owns are moved forward in place, keeping their order: of
        // four with the second not owned, three remain and one is counted as dropped. An unknown
        // view has owner 0, so its records are dropped too.
        if (ownerOf(r.viewId) == sender.actor)
            relayed_[kept++] = r;
        else
            ++ctx_.stats.droppedNotAllowed;
    }
    relayed_.resize(kept);
    ctx_.stats.relayedStreamRecords += kept;
    if (kept == 0) return;
    // Each recipient's share is found once for the whole batch, not once per record.
    for (const auto& m : members_)
        if (m.actor != sender.actor) ctx_.outbox.streamRecords(m.session->peer, relayed_, reliable);
}

void Room::loadScene(Session& sender, const std::string& scene) {
    if (sender.actor != master_) {
        ++ctx_.stats.droppedNotAllowed;
        return;  // only the master's level load decides the room's scene
    }
    // Loading the current scene again keeps its objects and their log.
    if (scene == scene_) return;
    scene_ = scene;
    // A new level starts from nothing: the old level's objects and their log go.
    std::vector<uint32_t> roots;
    for (const auto& [root, g] : groups_) roots.push_back(root);
    // Not announced one by one, as SceneChanged tells the members that the old level is gone.
    for (uint32_t root : roots) destroyGroup(root, false);
    // Calls on scene views belong to no group, so destroying the groups leaves them in the log.
    cache_.clear();
    // Without recorded owners the new level's views all fall to the master.
    sceneOwners_.clear();
    toMembers(net::encodeMessage(msg::SceneChanged{scene}), sender.actor);
}

// ---- Moderation -------------------------------------------------------------------------

void Room::ban(int actor, std::string_view why) {
    Session* target = member(actor);
    if (!target) return;
    // admission() reads this set; the property written below is the same list as members see it.
    banned_.insert(target->userId);
    // The list keeps its earlier order; the new id is appended.
    auto it = options_.properties.find(ctx_.settings.banListKey);
    std::string old = it != options_.properties.end() ? it->second.asString() : "";
    // With "," as the separator, banning u2 turns "u1" into "u1,u2", and the first ban leaves just
    // the id.
    std::string updated =
        old.empty() ? target->userId : old + ctx_.settings.banListSeparator + target->userId;
    // Written directly, so the protected keys and size limits of setRoomProperties() do not apply
    // to the server's own change.
    options_.properties.insert_or_assign(ctx_.settings.banListKey, Value(updated));
    net::PropertyMap change{{ctx_.settings.banListKey, Value(updated)}};
    toMembers(net::encodeMessage(msg::PropertiesChanged{0, 0, std::move(change)}));
    ctx_.outbox.send(target->peer,
                     net::encodeMessage(msg::Kicked{net::code::BannedFromRoom, std::string(why)}));
    ctx_.log(
        eventLine("ban", {{"user", target->userId}, {"room", options_.name}, {"reason", why}}));
    // Comes after the Kicked message, so the player learns the reason before it is told that it
    // has left.
    leave(*target);
    notifyLobby();
}

void Room::startVoteKick(Session& sender, int target, const std::string& reason) {
    // Votes are kept by the actor who started them, which allows each player one at a time;
    // several players may run votes against the same target.
    if (!member(target) || target == sender.actor || votes_.count(sender.actor)) {
        fail(sender, Op::VoteKickStart, net::code::InvalidOperation,
             "no such player, or a vote of yours is running");
        return;
    }
    VoteKick& v = votes_[sender.actor];
    // The starter counts as the first to agree, so with voteKickNeeded at 3 two more users are
    // enough.
    v = {target, reason, ctx_.nowMs, {sender.userId}};
    toMembers(net::encodeMessage(
        msg::VoteKickProgress{sender.actor, target, 1, ctx_.settings.voteKickNeeded, reason}));
    if (ctx_.settings.voteKickNeeded <= 1) endVote(sender.actor, true);
}

void Room::agreeVoteKick(Session& sender, int voter) {
    auto it = votes_.find(voter);
    // A vote may have ended while the message was on its way, so an unknown one is ignored. The
    // target has no say in its own vote.
    if (it == votes_.end() || sender.actor == it->second.target) return;
    // One agreement per distinct user, however many messages it sends.
    if (!it->second.agreedUsers.insert(sender.userId).second) {
        ++ctx_.stats.droppedNotAllowed;
        return;
    }
    size_t agreed = it->second.agreedUsers.size();
    toMembers(net::encodeMessage(
        msg::VoteKickProgress{voter, it->second.target, static_cast<uint32_t>(agreed),
                              ctx_.settings.voteKickNeeded, it->second.reason}));
    if (agreed >= ctx_.settings.voteKickNeeded) endVote(voter, true);
}

// Ends a vote and bans the target if it succeeded and the target is still here; otherwise the
// members are told that nobody was banned.
void Room::endVote(int voter, bool success) {
    auto it = votes_.find(voter);
    if (it == votes_.end()) return;
    int target = it->second.target;
    // Erased before ban() runs, because ban() calls leave(), which ends the remaining votes
    // against the target through this same method.
    votes_.erase(it);
    bool banned = success && member(target);
    toMembers(net::encodeMessage(msg::VoteKickEnded{voter, target, banned}));
    if (banned) ban(target, "vote kick");
}

void Room::tick() {
    std::vector<int> expired;
    // With 30 seconds allowed, a vote started at 10000 ms expires at 40000. The limit is
    // multiplied in 64 bits so that it cannot overflow.
    for (const auto& [voter, v] : votes_)
        if (ctx_.nowMs - v.startedMs >= uint64_t{ctx_.settings.voteKickSeconds} * 1000)
            expired.push_back(voter);
    // Done after the loop, as endVote() erases from votes_.
    for (int voter : expired) endVote(voter, false);
}

}  // namespace hh::realtime
