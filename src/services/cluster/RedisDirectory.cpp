/*
 * Keeps a snapshot of the other servers' rooms and users from two sources: a full read of their
 * Redis keys at each refresh, and published room changes applied in between. The loop in run()
 * connects, writes this server's state, reads the others, sends queued changes and waits on the
 * subscription. Differences between snapshots gather in changes_ until takeChanges() collects
 * them. mutex_ guards the handed-over state and the snapshot and is not held during Redis calls;
 * the two connections need no lock, since stop() touches them only after joining the thread.
 */
#include "RedisDirectory.h"

#include <hiredis/hiredis.h>
#include <poll.h>

#include <charconv>
#include <deque>

#include "platform/net/protocol/MessageCodec.h"

namespace hh::cluster {

namespace msg = net::msg;

namespace {

constexpr char kSeparator = '\x1f';

// Steady, so a change of the wall clock cannot stretch or cut a wait; the values mean nothing to
// another machine and are never sent.
uint64_t steadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The view points into the reply and dies with it. Nil and other types give an empty view, which
// the parsers below reject as malformed.
std::string_view text(const redisReply* r) {
    if (!r || (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS)) return {};
    return {r->str, r->len};
}

bool isError(const redisReply* r) {
    return !r || r->type == REDIS_REPLY_ERROR;
}

// Splits `s` at the separator into exactly `n` parts (the last keeps any separators).
bool splitFields(std::string_view s, size_t n, std::vector<std::string_view>& out) {
    out.clear();
    // Makes n - 1 cuts: with n = 4, three separators are needed and a fourth would stay in the
    // last part.
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t at = s.find(kSeparator);
        if (at == std::string_view::npos) return false;
        out.push_back(s.substr(0, at));
        s.remove_prefix(at + 1);
    }
    out.push_back(s);
    return true;
}

// The whole text must be a number that fits T: "", "12a" and, for a uint16_t, "70000" all fail.
template <class T>
bool number(std::string_view s, T& value) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Reuses the wire message for a room list with exactly one entry, so the bytes start with the
// RoomList opcode that decodeRoomEntry() checks and strips.
std::string encodeRoomEntry(const msg::RoomListEntry& entry) {
    return net::encodeMessage(msg::RoomList{false, {entry}});
}

bool decodeRoomEntry(std::string_view bytes, msg::RoomListEntry& entry) {
    if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != static_cast<uint8_t>(net::Op::RoomList))
        return false;
    msg::RoomList list;
    if (!net::decodeMessage(bytes.substr(1), list) || list.rooms.size() != 1) return false;
    // Assigned only after every check has passed, so a failed decode leaves `entry` as it was.
    entry = std::move(list.rooms.front());
    return true;
}

RedisDirectory::RedisDirectory(ClusterSettings settings, LogSink log)
    : settings_(std::move(settings)), log_(std::move(log)) {}

RedisDirectory::~RedisDirectory() {
    stop();
}

void RedisDirectory::start() {
    if (thread_.joinable()) return;
    // Cleared here so that the directory can be started again after stop().
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

void RedisDirectory::stop() {
    stopping_ = true;
    wake_.notify_all();
    // After the join no other thread uses the connections, so the farewell below may run on the
    // caller's thread.
    if (thread_.joinable()) thread_.join();
    if (commands_.connected()) {
        // Leave the directory at once rather than at the expiry.
        commands_.pipeline({{"DEL", key("server:", settings_.serverId)},
                            {"DEL", key("rooms:", settings_.serverId)},
                            {"DEL", key("users:", settings_.serverId)}});
    }
    commands_.close();
    subscriber_.close();
    reachable_ = false;
}

std::string RedisDirectory::key(std::string_view kind, std::string_view id) const {
    return settings_.prefix + std::string(kind) + std::string(id);
}

// ---- The room server's side ----------------------------------------------------------------

void RedisDirectory::publish(realtime::LocalState state) {
    std::lock_guard lock(mutex_);
    size_t shard = state.shard;
    ownStates_[shard] = std::move(state);
}

void RedisDirectory::roomChanged(const std::string& appVersion, const msg::RoomListEntry& entry) {
    std::string encoded = encodeRoomEntry(entry);
    std::lock_guard lock(mutex_);
    // Overwrites an unsent change of the same room: three changes between two sends go out as one,
    // the newest.
    ownChanges_[{appVersion, entry.name}] = std::move(encoded);
}

std::vector<realtime::RemoteRoom> RedisDirectory::rooms(const std::string& appVersion) const {
    std::vector<realtime::RemoteRoom> out;
    std::lock_guard lock(mutex_);
    // Keys sort by version, then name, and the empty name sorts first, so this starts at the
    // version's first room and stops at the first key of another version.
    for (auto it = rooms_.lower_bound({appVersion, ""});
         it != rooms_.end() && it->first.first == appVersion; ++it)
        out.push_back(it->second.room);
    return out;
}

std::optional<realtime::RemoteRoom> RedisDirectory::findRoom(const std::string& appVersion,
                                                             const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find({appVersion, name});
    if (it == rooms_.end()) return std::nullopt;
    return it->second.room;
}

std::optional<realtime::RemoteUser> RedisDirectory::findUser(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = users_.find(userId);
    if (it == users_.end()) return std::nullopt;
    return it->second;
}

std::optional<realtime::PeerServer> RedisDirectory::server(const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = servers_.find(id);
    if (it == servers_.end()) return std::nullopt;
    return it->second;
}

std::vector<realtime::PeerServer> RedisDirectory::servers() const {
    std::vector<realtime::PeerServer> out;
    std::lock_guard lock(mutex_);
    for (const auto& [id, s] : servers_) out.push_back(s);
    return out;
}

std::vector<std::pair<std::string, msg::RoomListEntry>> RedisDirectory::takeChanges() {
    std::lock_guard lock(mutex_);
    // Leaves the list empty, so each change is handed out once.
    return std::exchange(changes_, {});
}

// ---- The directory's thread ----------------------------------------------------------------

void RedisDirectory::run() {
    uint64_t nextRefresh = 0, nextRetry = 0, nextChanges = 0;
    while (!stopping_) {
        uint64_t now = steadyMs();
        if (!commands_.connected() || !subscriber_.connected()) {
            // Until nextRetry has passed no attempt is made and the thread falls through to the
            // wait below.
            if (now >= nextRetry && !connect()) nextRetry = now + settings_.retryMs;
            if (!commands_.connected()) {
                // Rooms of servers nobody can vouch for are dropped once they would have
                // expired anyway.
                if (lostSinceMs_ != 0 && now - lostSinceMs_ > settings_.entryTtlMs) {
                    std::lock_guard lock(mutex_);
                    servers_.clear();
                    users_.clear();
                    // servers_ was cleared first, so replaceRooms() drops each override as well;
                    // otherwise recent ones would put their rooms back. Every room that disappears
                    // is reported as removed.
                    replaceRooms({});
                }
                std::unique_lock lock(wakeMutex_);
                // The predicate lets stop() end the pause early.
                wake_.wait_for(lock, std::chrono::milliseconds(settings_.retryMs),
                               [this] { return stopping_.load(); });
                continue;
            }
            // A new connection starts with a full write and read. The subscription is already
            // active by then, so a change published during the read waits on the socket instead of
            // being missed.
            nextRefresh = 0;
        }
        if (now >= nextRefresh) {
            if (!writeOwnState() || !readOthers()) {
                disconnected(commands_.lastError());
                continue;
            }
            nextRefresh = now + settings_.refreshMs;
        }
        if (now >= nextChanges) {
            if (!sendChanges()) {
                disconnected(commands_.lastError());
                continue;
            }
            nextChanges = now + settings_.changeBatchMs;
        }
        // Also paces the loop: it sleeps in poll() for at most changeBatchMs and returns sooner
        // when a message arrives.
        readSubscription(static_cast<int>(settings_.changeBatchMs));
    }
}

bool RedisDirectory::connect() {
    std::string error;
    // At least 200 ms, so a short retry interval of, say, 50 ms does not make slow connects fail.
    auto timeout = std::chrono::milliseconds(std::max<uint32_t>(settings_.retryMs, 200));
    if (!commands_.connect(settings_.redisHost, settings_.redisPort, timeout, error) ||
        !subscriber_.connect(settings_.redisHost, settings_.redisPort, timeout, error)) {
        commands_.close();
        subscriber_.close();
        if (lostSinceMs_ == 0) lostSinceMs_ = steadyMs();
        // Logs the first failed attempt, or one that follows a reachable state; the retries after
        // it stay silent.
        if (reachable_.exchange(false) || !triedOnce_) {
            if (log_)
                log_("cluster: cannot reach Redis at " + settings_.redisHost + ":" +
                     std::to_string(settings_.redisPort) + " (" + error +
                     "); rooms of this server go on, joins across servers wait");
        }
        triedOnce_ = true;
        return false;
    }
    // A subscribed connection is kept for pushed messages, which is why ordinary commands have one
    // of their own. The confirmation is read here as a normal reply.
    Reply subscribed = subscriber_.command({"SUBSCRIBE", key("lobby", "")});
    if (!subscribed || isError(subscribed.get())) {
        disconnected(subscriber_.lastError());
        return false;
    }
    triedOnce_ = true;
    lostSinceMs_ = 0;
    reachable_ = true;
    if (log_)
        log_("cluster: directory on Redis " + settings_.redisHost + ":" +
             std::to_string(settings_.redisPort) + " as " + settings_.serverId);
    return true;
}

// Drops both connections even if only one failed, as connect() opens them as a pair. `why` may
// refer to a connection's error_, which close() leaves alone. lostSinceMs_ keeps the first moment
// of the outage, so repeated failures do not postpone the expiry in run().
void RedisDirectory::disconnected(const std::string& why) {
    commands_.close();
    subscriber_.close();
    if (lostSinceMs_ == 0) lostSinceMs_ = steadyMs();
    if (reachable_.exchange(false) && log_) log_("cluster: lost Redis (" + why + "); retrying");
}

bool RedisDirectory::writeOwnState() {
    std::optional<realtime::LocalState> state;
    {
        std::lock_guard lock(mutex_);
        // Adds the shards up into one state for the server: 10 and 15 sessions are written as 25.
        // The copy lets the lock go before any network call.
        for (const auto& [shard, part] : ownStates_) {
            if (!state) state.emplace();
            state->sessions += part.sessions;
            state->rooms.insert(state->rooms.end(), part.rooms.begin(), part.rooms.end());
            state->users.insert(state->users.end(), part.users.begin(), part.users.end());
        }
    }
    std::deque<std::string> storage;  // stable addresses for the argument views
    auto keep = [&](std::string s) -> std::string_view {
        return storage.emplace_back(std::move(s));
    };
    std::string ttl = std::to_string(settings_.entryTtlMs);
    std::string serverKey = key("server:", settings_.serverId);
    std::string roomsKey = key("rooms:", settings_.serverId);
    std::string usersKey = key("users:", settings_.serverId);
    // Host, port, sessions, rooms: readOthers() splits the value in this order, so both must
    // change together.
    std::string value = settings_.host + kSeparator + std::to_string(settings_.port) + kSeparator +
                        std::to_string(state ? state->sessions : 0) + kSeparator +
                        std::to_string(state ? state->rooms.size() : 0);
    std::vector<std::vector<std::string_view>> commands;
    // The transaction keeps other servers from reading the moment between the DEL and the HSET,
    // when this server would seem to have no rooms.
    commands.push_back({"MULTI"});
    commands.push_back({"SET", serverKey, value, "PX", ttl});
    commands.push_back({"DEL", roomsKey});
    commands.push_back({"DEL", usersKey});
    // HSET without fields is an error, so for an empty list the DEL alone does the work.
    if (state && !state->rooms.empty()) {
        std::vector<std::string_view> hset{"HSET", roomsKey};
        for (const auto& [version, entry] : state->rooms) {
            hset.push_back(keep(version + kSeparator + entry.name));
            hset.push_back(keep(encodeRoomEntry(entry)));
        }
        commands.push_back(std::move(hset));
        // The DEL took the old expiry with it, so it has to be set again on every write.
        commands.push_back({"PEXPIRE", roomsKey, ttl});
    }
    if (state && !state->users.empty()) {
        std::vector<std::string_view> hset{"HSET", usersKey};
        for (const auto& [user, room] : state->users) {
            // These views point into `state`, which outlives the pipeline call, so no copy is
            // kept.
            hset.push_back(user);
            hset.push_back(room);
        }
        commands.push_back(std::move(hset));
        commands.push_back({"PEXPIRE", usersKey, ttl});
    }
    commands.push_back({"EXEC"});
    auto replies = commands_.pipeline(commands);
    if (replies.empty()) return false;
    const redisReply* exec = replies.back().get();
    // EXEC answers with an array when the transaction ran; an aborted one gives an error instead.
    return exec->type == REDIS_REPLY_ARRAY;
}

bool RedisDirectory::readOthers() {
    std::vector<std::string> ids;
    std::string pattern = key("server:", "*");
    // With the prefix "hh:" this is the length of "hh:server:", 10, and what follows in a key is
    // the server's id.
    size_t prefixLength = key("server:", "").size();
    std::string cursor = "0";
    // A scan starts at cursor 0 and is complete when Redis returns 0 again; a page in between may
    // be empty. A key may come twice, which only writes the same map entries again.
    do {
        Reply r = commands_.command({"SCAN", cursor, "MATCH", pattern, "COUNT", "1000"});
        if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 2) return false;
        cursor = std::string(text(r->element[0]));
        const redisReply* keys = r->element[1];
        for (size_t i = 0; keys->type == REDIS_REPLY_ARRAY && i < keys->elements; ++i) {
            std::string_view k = text(keys->element[i]);
            if (k.size() > prefixLength && k.substr(prefixLength) != settings_.serverId)
                ids.emplace_back(k.substr(prefixLength));
        }
    } while (cursor != "0");

    std::deque<std::string> storage;
    std::vector<std::vector<std::string_view>> commands;
    for (const auto& id : ids) {
        commands.push_back({"GET", storage.emplace_back(key("server:", id))});
        commands.push_back({"HGETALL", storage.emplace_back(key("rooms:", id))});
        commands.push_back({"HGETALL", storage.emplace_back(key("users:", id))});
    }
    std::vector<Reply> replies;
    // pipeline() returns an empty list on failure, so it must not be asked to run nothing: a lone
    // server would seem disconnected.
    if (!commands.empty()) {
        replies = commands_.pipeline(commands);
        if (replies.empty()) return false;
    }
    std::map<std::string, realtime::PeerServer> servers;
    std::map<RoomKey, KnownRoom> rooms;
    std::unordered_map<std::string, realtime::RemoteUser> users;
    std::vector<std::string_view> parts;
    // Each id has three replies in the order queued above: the third server's are at 6, 7 and 8.
    for (size_t i = 0; i < ids.size(); ++i) {
        const redisReply* s = replies[3 * i].get();
        realtime::PeerServer peer;
        peer.id = ids[i];
        if (!splitFields(text(s), 4, parts) || !number(parts[1], peer.port) ||
            !number(parts[2], peer.sessions) || !number(parts[3], peer.rooms))
            continue;  // gone between the scan and the read, or not ours
        peer.host = std::string(parts[0]);
        servers[peer.id] = peer;
        const redisReply* r = replies[3 * i + 1].get();
        // HGETALL lists field and value in turn, hence the step of two.
        for (size_t k = 0; r->type == REDIS_REPLY_ARRAY && k + 1 < r->elements; k += 2) {
            std::string_view field = text(r->element[k]);
            size_t at = field.find(kSeparator);
            KnownRoom known;
            if (at == std::string_view::npos ||
                !decodeRoomEntry(text(r->element[k + 1]), known.room.entry))
                continue;
            known.room.server = peer.id;
            known.room.appVersion = std::string(field.substr(0, at));
            known.encoded = std::string(text(r->element[k + 1]));
            // The key is built from copies before the move empties `known`. If two servers list
            // the same room, the one read later wins.
            rooms[{known.room.appVersion, known.room.entry.name}] = std::move(known);
        }
        const redisReply* u = replies[3 * i + 2].get();
        for (size_t k = 0; u->type == REDIS_REPLY_ARRAY && k + 1 < u->elements; k += 2)
            users[std::string(text(u->element[k]))] = {peer.id,
                                                       std::string(text(u->element[k + 1]))};
    }
    std::lock_guard lock(mutex_);
    // servers_ must be replaced before replaceRooms(), which checks the overrides against it. An
    // early return above leaves the old snapshot whole.
    servers_ = std::move(servers);
    users_ = std::move(users);
    replaceRooms(std::move(rooms));
    return true;
}

// Lays the recent published changes over `fresh`, then compares the result with rooms_ to find
// what lobbies must hear about.
void RedisDirectory::replaceRooms(std::map<RoomKey, KnownRoom> fresh) {
    uint64_t now = steadyMs();
    // Two refresh intervals and a margin: with 1000 ms an override holds for 2500 ms, time for its
    // server to write the change into its hash.
    uint64_t trustMs = 2 * uint64_t{settings_.refreshMs} + 500;
    for (auto it = overrides_.begin(); it != overrides_.end();) {
        if (now - it->second.atMs > trustMs || !servers_.count(it->second.server)) {
            it = overrides_.erase(it);
            continue;
        }
        // A change heard a moment ago is newer than what the hashes held when read.
        if (it->second.room)
            fresh[it->first] = *it->second.room;
        else
            fresh.erase(it->first);
        ++it;
    }
    for (const auto& [k, old] : rooms_)
        if (!fresh.count(k)) {
            msg::RoomListEntry gone = old.room.entry;
            gone.flags |= net::kRoomRemoved;
            changes_.emplace_back(k.first, std::move(gone));
        }
    for (const auto& [k, room] : fresh) {
        auto old = rooms_.find(k);
        // Comparing the encoded bytes keeps an unchanged room from being reported at every
        // refresh.
        if (old == rooms_.end() || old->second.encoded != room.encoded)
            changes_.emplace_back(k.first, room.room.entry);
    }
    // Comes last, since both loops above need the previous rooms.
    rooms_ = std::move(fresh);
}

bool RedisDirectory::sendChanges() {
    std::map<RoomKey, std::string> changes;
    {
        std::lock_guard lock(mutex_);
        // Takes the batch out under the lock and sends it without; a batch that fails is not
        // queued again.
        changes.swap(ownChanges_);
    }
    if (changes.empty()) return true;
    std::string channel = key("lobby", "");
    std::string head = settings_.serverId + kSeparator + settings_.host + kSeparator +
                       std::to_string(settings_.port) + kSeparator;
    std::deque<std::string> storage;
    std::vector<std::vector<std::string_view>> commands;
    // The encoded entry goes last because its bytes may contain the separator, which the final
    // part of splitFields() tolerates.
    for (const auto& [k, encoded] : changes)
        commands.push_back(
            {"PUBLISH", channel, storage.emplace_back(head + k.first + kSeparator + encoded)});
    return !commands_.pipeline(commands).empty();
}

void RedisDirectory::readSubscription(int waitMs) {
    pollfd p{subscriber_.socket(), POLLIN, 0};
    if (p.fd < 0) return;
    int ready = ::poll(&p, 1, waitMs);
    // Zero is a timeout and a negative value an interrupted or failed poll; either way the loop in
    // run() comes round again.
    if (ready <= 0) return;
    std::vector<Reply> messages;
    if (!subscriber_.readPending(messages)) {
        disconnected(subscriber_.lastError());
        return;
    }
    for (const auto& m : messages) {
        // A published message has three elements: "message", the channel and the payload.
        if (m->type != REDIS_REPLY_ARRAY || m->elements != 3 || text(m->element[0]) != "message")
            continue;
        applyPublished(text(m->element[2]));
    }
}

void RedisDirectory::applyPublished(std::string_view payload) {
    std::vector<std::string_view> parts;
    // This server hears its own messages too, as it subscribes to the channel it publishes on.
    if (!splitFields(payload, 5, parts) || parts[0] == settings_.serverId) return;
    KnownRoom known;
    uint16_t port = 0;
    if (!number(parts[2], port) || !decodeRoomEntry(parts[4], known.room.entry)) return;
    known.room.server = std::string(parts[0]);
    known.room.appVersion = std::string(parts[3]);
    known.encoded = std::string(parts[4]);
    RoomKey k{known.room.appVersion, known.room.entry.name};
    bool removed = known.room.entry.flags & net::kRoomRemoved;
    std::lock_guard lock(mutex_);
    // A server heard of before its first refresh is reachable at once.
    auto& server = servers_[known.room.server];
    if (server.id.empty()) {
        server.id = known.room.server;
        server.host = std::string(parts[1]);
        server.port = port;
    }
    // Recorded even for a room not in rooms_: a removal leaves an empty override, so a hash read
    // before its server rewrote it cannot bring the room back.
    Override& o = overrides_[k];
    o.server = known.room.server;
    o.atMs = steadyMs();
    auto old = rooms_.find(k);
    if (removed) {
        o.room.reset();
        if (old == rooms_.end()) return;
        rooms_.erase(old);
        changes_.emplace_back(k.first, known.room.entry);
        return;
    }
    o.room = known;
    // The override's time is renewed above, but an identical entry is no news for the lobbies.
    if (old != rooms_.end() && old->second.encoded == known.encoded) return;
    changes_.emplace_back(k.first, known.room.entry);
    rooms_[k] = std::move(known);
}

}  // namespace hh::cluster
