#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "EventCache.h"
#include "ServerContext.h"
#include "Session.h"
#include "SortedIdMap.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Value.h"

namespace hh::realtime {

struct RoomOptions {
    std::string name;
    uint8_t limit = 0;  // 0: no limit below 255
    bool open = true;
    bool visible = true;
    net::PropertyMap properties;
    std::vector<std::string> lobbyKeys;
};

// One room: its members, properties, master client, networked objects and event log. The
// room is the authority on all of them; members only ask.
class Room {
  public:
    Room(ServerContext& ctx, std::string appVersion, RoomOptions options);

    const std::string& name() const { return options_.name; }
    const std::string& appVersion() const { return appVersion_; }
    size_t playerCount() const { return members_.size(); }
    uint8_t limit() const { return options_.limit; }
    bool open() const { return options_.open; }
    bool visible() const { return options_.visible; }
    bool full() const { return options_.limit != 0 && members_.size() >= options_.limit; }
    bool needsCode() const;
    std::vector<std::string> memberUserIds() const;
    int master() const { return master_; }
    const std::string& scene() const { return scene_; }
    const net::PropertyMap& properties() const { return options_.properties; }
    const EventCache& cache() const { return cache_; }

    // Zero when `session` may join with `code`, else the refusal code.
    int32_t admission(const Session& session, std::string_view code) const;
    // Join-random filter over the lobby-published keys.
    bool matches(const net::PropertyMap& expected) const;
    net::msg::RoomListEntry listEntry(bool removed) const;

    // False, with nothing changed, when the room's snapshot would be over the size limit.
    bool join(Session& session);
    void leave(Session& session);

    // Operations of a member.
    void setRoomProperties(Session& sender, net::PropertyMap props);
    void setPlayerProperties(Session& sender, const net::PropertyMap& props);
    // Why these properties and lobby keys are over the limits; empty when they fit.
    static std::string checkCreation(const ServerSettings& settings, const RoomOptions& options);
    void rpc(Session& sender, const net::msg::Rpc& m);
    void instantiate(Session& sender, net::msg::Instantiate& m);
    void destroy(Session& sender, uint32_t viewId);
    void transferOwnership(Session& sender, uint32_t viewId, int newOwner);
    void setMaster(Session& sender, int expectedCurrent);
    void streamBatch(Session& sender, std::string_view records, bool reliable);
    void loadScene(Session& sender, const std::string& scene);
    void startVoteKick(Session& sender, int target, const std::string& reason);
    void agreeVoteKick(Session& sender, int voter);
    // Bans the member's user id from the room and removes it.
    void ban(int actor, std::string_view why);

    void tick();  // vote timeouts

    Session* member(int actor) const;
    // When the lobby last heard of this room (0: never).
    uint64_t listedMs = 0;
    int ownerOf(uint32_t viewId) const;

  private:
    struct Member {
        int actor;
        Session* session;
    };
    struct Group {
        uint32_t root = 0;
        std::vector<uint32_t> views;
        int creator = 0;
        bool roomOwned = false;
        std::string templateName;
        float x = 0, y = 0, z = 0, rotation = 0;
        std::string data;  // encoded value
    };
    struct View {
        uint32_t group;
        int owner;
    };
    struct VoteKick {
        int target;
        std::string reason;
        uint64_t startedMs;
        std::set<std::string> agreedUsers;
    };

    void toMembers(const std::string& message, int except = 0);
    void fail(Session& s, net::Op op, int32_t code, std::string_view message);
    std::string instantiatedMessage(const Group& g) const;
    void destroyGroup(uint32_t root, bool announce);
    void changeMaster(int newMaster);
    void setOwner(uint32_t viewId, int owner, int sender);
    bool viewKnown(uint32_t viewId) const;
    void endVote(int voter, bool banned);
    void notifyLobby();

    ServerContext& ctx_;
    std::string appVersion_;
    RoomOptions options_;
    std::vector<std::string> protectedKeys_;
    std::vector<Member> members_;  // join order
    int nextActor_ = 1;
    int master_ = 0;
    std::string scene_;
    std::set<std::string> banned_;
    std::map<uint32_t, Group> groups_;
    SortedIdMap<View> views_;
    std::map<uint32_t, int> sceneOwners_;  // scene views given to a player explicitly
    EventCache cache_;
    std::map<int, VoteKick> votes_;         // by voter
    std::vector<StreamRecordRef> relayed_;  // the stream batch being relayed, kept for its buffer
};

}  // namespace hh::realtime
