// The realtime client's networked objects: view ids and groups, creation and destruction by
// template name, owners and ownership transfer, the master client, remote calls, and the
// scene the room plays.
//
// Sections: remote calls · creation and destruction · views and owners · master and scenes.
#include "RealtimeClient.h"
#include "platform/net/protocol/ValueCodec.h"

namespace hh::net {

// ---- Remote calls -------------------------------------------------------------------------

void RealtimeClient::rpc(uint32_t viewId, const std::string& method, RpcTarget target,
                         Value::Array args, bool replaceCached) {
    // Outside a room the call is dropped, neither sent nor run locally.
    if (!inRoom()) return;
    // The target and the replace flag share one byte on the wire.
    uint8_t targetByte = static_cast<uint8_t>(target) | (replaceCached ? kRpcReplaceFlag : 0);
    Value list(std::move(args));
    std::string encodedArgs = encodeValue(list);
    send(msg::Rpc{targetByte, viewId, method, RawValue{encodedArgs}});
    // Only All and AllBuffered also run here, at once and without waiting for the server. For
    // other targets this client's part ends with the send.
    if (target != RpcTarget::All && target != RpcTarget::AllBuffered) return;
    auto it = views_.find(viewId);
    if (it == views_.end() || !it->second.object) return;
    // The player entry may be missing, in which case the configured nickname stands in for it.
    const PlayerInfo* me = localPlayer();
    RpcSender sender{actor_, me ? me->nickname : settings_.nickname, userId_};
    it->second.object->receiveRpc(method, *list.array(), sender);
}

void RealtimeClient::on(msg::RpcEvent& m) {
    if (!inRoom()) return;
    auto it = views_.find(m.viewId);
    if (it == views_.end() || !it->second.object) {
        log("realtime: call " + m.method + " for missing view " + std::to_string(m.viewId));
        return;
    }
    RpcSender sender{m.sender, {}, {}};
    if (const PlayerInfo* p = player(m.sender)) {
        sender.nickname = p->nickname;
        sender.userId = p->userId;
    }
    // Arguments that do not decode, or decode to something other than an array, become an empty
    // list; the method is still called.
    static const Value::Array kNoArgs;
    auto args = decodeValue(m.args.bytes);
    const Value::Array* list = args ? args->array() : nullptr;
    it->second.object->receiveRpc(m.method, list ? *list : kNoArgs, sender);
}

// ---- Creation and destruction -------------------------------------------------------------

uint32_t RealtimeClient::allocateViewId() {
    // Ids are actor * kViewIdsPerActor + n, with n cycling from 1 up to kViewIdsPerActor - 1. If
    // the constant were 1000, actor 3 with n = 7 would get 3007, and after n = 999 comes 999 % 999
    // + 1 = 1. So n never wraps to 0, and ids below kViewIdsPerActor stay free for scene views.
    // Numbers still in views_ are skipped; 0 means that none is free.
    for (uint32_t tries = 0; tries < kViewIdsPerActor; ++tries) {
        uint32_t n = nextViewNumber_;
        nextViewNumber_ = nextViewNumber_ % (kViewIdsPerActor - 1) + 1;
        uint32_t id = static_cast<uint32_t>(actor_) * kViewIdsPerActor + n;
        if (!views_.count(id)) return id;
    }
    return 0;
}

uint32_t RealtimeClient::instantiate(const std::string& templateName, Float3 position,
                                     float rotation, const Value& data, bool roomOwned) {
    if (!inRoom() || !host_) return 0;
    if (roomOwned && !isMasterClient()) {
        log("realtime: room-owned objects are created by the master client only");
        return 0;
    }
    std::vector<NetworkedObject*> objects =
        host_->createObject(templateName, position, rotation, data);
    if (objects.empty()) return 0;
    std::vector<uint32_t> ids;
    for (NetworkedObject* o : objects) {
        uint32_t id = allocateViewId();
        if (id == 0) {
            log("realtime: no free view id");
            for (uint32_t v : ids) views_.erase(v);
            if (!ids.empty()) host_->destroyObject(ids.front());
            return 0;
        }
        // The record goes in before the next allocateViewId() call, which sees an id as taken only
        // through views_.
        ViewRecord& rec = views_[id];
        rec.object = o;
        rec.creator = actor_;
        rec.owner = roomOwned ? master_ : actor_;
        rec.roomOwned = roomOwned;
        ids.push_back(id);
    }
    // The first id is the root of the whole group, and rootOf(), destroy() and removeGroup() work
    // through it.
    for (uint32_t id : ids) views_[id].root = ids.front();
    groups_[ids.front()] = ids;
    // Objects learn their ids only once every record and the group exist, so attached() can
    // already ask for owner, creator or root.
    for (size_t i = 0; i < ids.size(); ++i) objects[i]->attached(ids[i]);
    std::string encodedData = encodeValue(data);
    // The ids travel in the order of the created objects, because the receiver pairs them with its
    // own objects by index.
    send(msg::Instantiate{templateName, ids, position.x, position.y, position.z, rotation,
                          static_cast<uint8_t>(roomOwned ? kInstantiateRoomOwned : 0),
                          RawValue{encodedData}});
    return ids.front();
}

void RealtimeClient::on(msg::Instantiated& m) {
    if (m.views.empty() || !host_ || !inRoom()) return;
    // Creation data that does not decode is replaced by an empty Value, and the object is still
    // created.
    std::optional<Value> data = decodeValue(m.data.bytes);
    std::vector<NetworkedObject*> objects =
        host_->createObject(m.templateName, {m.x, m.y, m.z}, m.rotation, data ? *data : Value());
    // A count mismatch is logged but does not stop the creation. With 2 objects for 3 views, the
    // third view gets a record with a null object, which calls and streams then skip.
    if (objects.size() != m.views.size())
        log("realtime: template " + m.templateName + " has " + std::to_string(objects.size()) +
            " views, the creator's had " + std::to_string(m.views.size()));
    uint32_t root = m.views.front().viewId;
    std::vector<uint32_t> group;
    for (size_t i = 0; i < m.views.size(); ++i) {
        ViewRecord& rec = views_[m.views[i].viewId];
        rec.object = i < objects.size() ? objects[i] : nullptr;
        rec.root = root;
        rec.creator = m.creator;
        // The owner is taken per view from the message, since it need not be the creator.
        rec.owner = m.views[i].owner;
        rec.roomOwned = m.flags & kInstantiateRoomOwned;
        group.push_back(m.views[i].viewId);
        if (rec.object) rec.object->attached(m.views[i].viewId);
    }
    groups_[root] = std::move(group);
}

bool RealtimeClient::destroy(uint32_t viewId) {
    // Any view of a group may be passed; it resolves to the root, and ownership is checked there.
    // An unknown view gives 0, and a scene view's root lies below kViewIdsPerActor, so both are
    // refused.
    uint32_t root = rootOf(viewId);
    if (!inRoom() || root == 0 || root < kViewIdsPerActor) return false;
    if (ownerOf(root) != actor_) {
        log("realtime: only the owner destroys a networked object");
        return false;
    }
    send(msg::Destroy{root});
    removeGroup(root, true);
    return true;
}

void RealtimeClient::on(msg::Destroyed& m) {
    // A root that is already gone locally is ignored by removeGroup(), so a repeated message does
    // no harm.
    removeGroup(m.rootViewId, true);
}

void RealtimeClient::removeGroup(uint32_t root, bool destroyObject) {
    auto g = groups_.find(root);
    if (g == groups_.end()) return;
    // The list is moved out and all records are erased before the host is called, so code running
    // inside destroyObject() no longer finds the group or its views.
    std::vector<uint32_t> views = std::move(g->second);
    groups_.erase(g);
    for (uint32_t v : views) views_.erase(v);
    if (destroyObject && host_) host_->destroyObject(root);
}

void RealtimeClient::dropInstantiatedViews() {
    // Scene views keep their records and owners. The host is not asked to destroy the objects; the
    // callers here go on to load a scene when there is a host.
    for (auto it = views_.begin(); it != views_.end();)
        it = it->first >= kViewIdsPerActor ? views_.erase(it) : std::next(it);
    groups_.clear();
}

// ---- Views and owners ---------------------------------------------------------------------

void RealtimeClient::registerSceneView(NetworkedObject& object, uint32_t viewId) {
    if (viewId == 0 || viewId >= kViewIdsPerActor) {
        log("realtime: scene view ids run from 1 to " + std::to_string(kViewIdsPerActor - 1));
        return;
    }
    // The record may already exist, made by setOwnerLocal() before the object was built; its owner
    // is kept.
    ViewRecord& rec = views_[viewId];
    rec.object = &object;
    rec.root = viewId;
    object.attached(viewId);
}

void RealtimeClient::unregisterView(uint32_t viewId, const NetworkedObject& object) {
    auto it = views_.find(viewId);
    if (it != views_.end() && it->second.object == &object) it->second.object = nullptr;
    if (it != views_.end() && viewId < kViewIdsPerActor) views_.erase(it);
}

int RealtimeClient::ownerOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    // A scene view without a record belongs to the master, as does a view with a negative owner.
    // Other unknown ids give 0.
    if (it == views_.end()) return viewId < kViewIdsPerActor && viewId > 0 ? master_ : 0;
    return it->second.owner < 0 ? master_ : it->second.owner;
}

int RealtimeClient::creatorOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second.creator;
}

bool RealtimeClient::isRoomOwned(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it != views_.end() && it->second.roomOwned;
}

uint32_t RealtimeClient::rootOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second.root;
}

void RealtimeClient::setOwnerLocal(uint32_t viewId, int owner) {
    auto it = views_.find(viewId);
    if (it == views_.end()) {
        if (viewId == 0 || viewId >= kViewIdsPerActor) return;
        it = views_.emplace(viewId, ViewRecord{}).first;  // a scene view not built yet
        it->second.root = viewId;
    }
    ViewRecord& rec = it->second;
    // An unchanged owner returns before the resets, so the server's confirmation of a transfer
    // already applied here does not restart the streams.
    if (rec.owner == owner) return;
    rec.owner = owner;
    // Stream state belongs to the previous owner's sequence. Both codecs start afresh, and an
    // empty lastSent makes the next non-empty state count as changed in sendTick().
    rec.encoder.reset();
    rec.decoder = StreamDecoder();
    rec.lastSent.clear();
    rec.quiet = false;
    if (rec.object) rec.object->ownerChanged(owner);
}

void RealtimeClient::transferOwnership(uint32_t viewId, int newOwner) {
    if (!inRoom() || !player(newOwner)) return;
    // A scene view may be transferred before it has a record, since setOwnerLocal() creates one;
    // an instantiated view must be known.
    if (viewId >= kViewIdsPerActor && !views_.count(viewId)) return;
    // The new owner takes effect locally before the server has answered.
    setOwnerLocal(viewId, newOwner);
    send(msg::TransferOwnership{viewId, newOwner});
}

void RealtimeClient::on(msg::OwnerChanged& m) {
    setOwnerLocal(m.viewId, m.owner);
}

// ---- Master and scenes --------------------------------------------------------------------

void RealtimeClient::setMasterClientToSelf() {
    if (!inRoom() || isMasterClient()) return;
    // The request carries the master this client currently knows; master_ itself is not changed
    // here.
    send(msg::SetMaster{master_});
}

void RealtimeClient::loadLevel(const std::string& scene) {
    if (inRoom() && settings_.autoSceneSync) {
        if (!isMasterClient()) {
            // The room's scene is the master's; a joiner's own request does not override it.
            log("realtime: level load " + scene + " ignored, the room plays " + roomScene_);
            return;
        }
        // Loading the scene the room already plays sends nothing and keeps the instantiated views;
        // only the local load below runs.
        if (scene != roomScene_) {
            roomScene_ = scene;
            dropInstantiatedViews();
            send(msg::LoadScene{scene});
        }
    }
    if (host_) host_->loadScene(scene);
}

void RealtimeClient::sceneLoaded(const std::string& scene) {
    // Another scene's name leaves the hold in place, for example when an earlier load finishes
    // after the room has moved on. While holding_ is set, sendTick() writes no streams.
    if (holding_ && scene == roomScene_) holding_ = false;
}

void RealtimeClient::leaveUnloadableRoom() {
    holding_ = false;
    inbox_.clear();
    leaveRoom();
}

void RealtimeClient::on(msg::SceneChanged& m) {
    if (!inRoom()) return;
    // The room's scene is recorded even when automatic sync is off; only the load and the hold
    // depend on that setting.
    roomScene_ = m.scene;
    if (settings_.autoSceneSync && host_) {
        dropInstantiatedViews();
        // The hold is set before loadScene(), so a host that reports sceneLoaded() from inside
        // that call still ends it.
        holding_ = true;
        host_->loadScene(m.scene);
    }
}

}  // namespace hh::net
