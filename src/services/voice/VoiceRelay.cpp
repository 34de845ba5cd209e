/*
 * Relays voice datagrams between the members of a voice room over one non-blocking UDP socket. A
 * client asks for an entry token, gets it once membership_ confirms that the user is in the room,
 * joins with it, and from then on its audio goes to the others there. servicePass() drives all
 * this: it reads datagrams, handles membership answers, then runs the timers. members_ holds each
 * member by id and rooms_ lists the ids per voice room, so the two must change together.
 * Membership answers only pass through the locked box and never touch these maps directly.
 */
#include "VoiceRelay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/Wire.h"
#include "platform/voice/VoiceProtocol.h"

namespace hh::voice {

using net::WireReader;
using net::WireWriter;
using net::voice::Op;
namespace refusal = net::voice::refusal;

namespace {

// Wall-clock time for ticket and token expiry; silence and recheck intervals use clock_ instead.
int64_t unixSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

// The port counts too, so two clients behind one shared IP address stay distinct.
bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// Room "abc" gives "房间名: abc". tokenRequest() compares this with the name the client sent, so a
// change to the prefix makes it refuse clients that still use the old one.
std::string voiceRoomOf(const std::string& roomName) {
    return "房间名: " + roomName;
}

// An entry token is a signed statement "identity I may enter voice room V until T", in the
// session ticket's form under the relay's own key.
std::string issueToken(const std::string& identity, const std::string& voiceRoom,
                       const std::string& userId, const std::string& roomName, int64_t until,
                       const std::string& key) {
    // Two values share each text field, split by a newline: identity "7" and user "u1" travel as
    // "7\nu1". join() cuts each field at its first newline, so both places must change together.
    return net::issueTicket({identity + "\n" + userId, voiceRoom + "\n" + roomName, until}, key);
}

}  // namespace

// random_ supplies member ids and is seeded afresh, while dropRandom_ takes its seed from the
// settings so that a test can repeat its sequence of drops.
VoiceRelay::VoiceRelay(VoiceRelaySettings settings, RoomMembership& membership,
                       const net::Clock& clock, LogSink log)
    : settings_(std::move(settings)),
      membership_(membership),
      clock_(clock),
      log_(std::move(log)),
      random_(std::random_device{}()),
      dropRandom_(settings_.testDropSeed) {
    if (settings_.key.empty()) {
        // The relay both issues and checks its tokens: a key of its own serves until restart.
        std::random_device rd;
        for (int i = 0; i < 32; ++i) settings_.key += static_cast<char>(rd() & 0xFF);
    }
}

VoiceRelay::~VoiceRelay() {
    if (socket_ >= 0) close(socket_);
}

bool VoiceRelay::start(std::string& error) {
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        error = "voice relay: no UDP socket";
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(settings_.port);
    // Only a numeric IPv4 address passes inet_pton; a host name ends in the same error as a port
    // that is taken.
    if (inet_pton(AF_INET, settings_.bind.c_str(), &address.sin_addr) != 1 ||
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = "voice relay: cannot listen on " + settings_.bind + ":" +
                std::to_string(settings_.port);
        close(socket_);
        // Keeps the destructor from closing the descriptor again and makes servicePass() return at
        // once.
        socket_ = -1;
        return false;
    }
    // Room for bursts between passes; the kernel caps it at net.core.rmem_max / wmem_max.
    int bytes = static_cast<int>(settings_.socketBytes);
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    socklen_t length = sizeof address;
    // Reads back the bound address, since port 0 lets the kernel choose one.
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

void VoiceRelay::servicePass(uint32_t timeoutMs) {
    if (socket_ < 0) return;
    pollfd readable{socket_, POLLIN, 0};
    // The result isn't needed: after a timeout the first recvfrom fails and ends the loop.
    poll(&readable, 1, static_cast<int>(timeoutMs));
    char buffer[2048];
    // The limit per pass lets answers and timers have their turn even when datagrams arrive
    // without a break.
    for (int budget = 4096; budget > 0; --budget) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // MSG_TRUNC returns the datagram's real length: one of 3000 bytes gives n = 3000 though
        // only 2048 were stored. The size check must therefore come before the view is built, and
        // kMaxDatagram must not exceed the buffer.
        ssize_t n = recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) break;
        if (static_cast<size_t>(n) > net::voice::kMaxDatagram) {
            ++stats_.droppedOversized;
            continue;
        }
        received(from, std::string_view(buffer, static_cast<size_t>(n)));
    }
    // Answers are swapped out and handled without the lock. timers() also runs without it, so a
    // membership_ that answers from inside ask() can take the mutex; that answer then waits for
    // the next pass.
    std::vector<Check> done;
    {
        std::lock_guard lock(answers_->mutex);
        done.swap(answers_->checks);
    }
    for (Check& c : done) answered(c);
    timers();
}

void VoiceRelay::received(const sockaddr_in& from, std::string_view data) {
    WireReader r(data);
    auto op = static_cast<Op>(r.u8());
    if (!r.ok()) {
        ++stats_.droppedMalformed;
        return;
    }
    switch (op) {
        case Op::TokenRequest:
            tokenRequest(from, r, data.size());
            break;
        case Op::Join:
            join(from, r);
            break;
        case Op::Audio:
            audio(from, r, data);
            break;
        case Op::Leave:
            leave(from, r, false);
            break;
        // Keepalive and Leave carry the same body, a member id, so one method reads both.
        case Op::Keepalive:
            leave(from, r, true);
            break;
        default:
            ++stats_.droppedMalformed;
            break;
    }
}

// The size is that of the whole datagram, and bytes after the identity are accepted, so a client
// can pad a request up to the minimum.
void VoiceRelay::tokenRequest(const sockaddr_in& from, WireReader& r, size_t size) {
    uint32_t requestId = r.u32();
    std::string ticket = r.str(4096);
    std::string guestId = r.str(96);
    std::string roomName = r.str(256);
    std::string voiceRoom = r.str(300);
    std::string identity = r.str(32);
    if (!r.ok() || size < net::voice::kMinTokenRequestBytes || identity.empty()) {
        ++stats_.droppedMalformed;
        return;  // no answer: a short request may come from a forged address
    }
    std::string userId;
    // A ticket takes precedence: if it fails, the request is refused even when guests are allowed
    // and a guest id is present.
    if (!ticket.empty()) {
        auto t = net::verifyTicket(ticket, settings_.ticketSecret, unixSeconds());
        if (!t) {
            ++stats_.tokensRefused;
            refuse(from, requestId, refusal::BadTicket, "session ticket refused");
            return;
        }
        userId = t->userId;
    } else if (settings_.allowGuests && !guestId.empty()) {
        userId = guestId;
    } else {
        ++stats_.tokensRefused;
        refuse(from, requestId, refusal::BadTicket, "a session ticket is required");
        return;
    }
    // Membership is asked only for roomName, so the voice room has to be the one derived from it.
    if (voiceRoom != voiceRoomOf(roomName)) {
        ++stats_.tokensRefused;
        refuse(from, requestId, refusal::NotInRoom, "the voice room is not that room's");
        return;
    }
    // Dropped without an answer. Open rechecks of members count towards this limit too, although
    // they are never held back by it.
    if (pendingChecks_ >= settings_.maxPendingChecks) {
        ++stats_.droppedFlood;
        return;
    }
    Check check{Check::Kind::Token, requestId, from, userId, roomName, voiceRoom, identity};
    ask(std::move(check));
}

void VoiceRelay::ask(Check check) {
    // Falls again only in answered(), so each question needs its answer or the count stays raised.
    ++pendingChecks_;
    // The callback holds no strong reference, so an answer that arrives after the relay is gone is
    // discarded.
    std::weak_ptr<AnswerBox> box = answers_;
    // Copied first, because moving check into the callback could empty the strings before they are
    // passed as arguments.
    std::string userId = check.userId, roomName = check.roomName;
    membership_.ask(userId, roomName, [box, check = std::move(check)](bool inRoom) mutable {
        auto shared = box.lock();
        if (!shared) return;
        check.inRoom = inRoom;
        std::lock_guard lock(shared->mutex);
        shared->checks.push_back(std::move(check));
    });
}

void VoiceRelay::answered(Check& check) {
    if (pendingChecks_ > 0) --pendingChecks_;
    if (check.kind == Check::Kind::Recheck) {
        // Looked up again by id, because the member may have left while the question was open.
        auto it = members_.find(check.memberId);
        if (it == members_.end()) return;
        it->second->checking = false;
        if (!check.inRoom) remove(check.memberId, refusal::Evicted);
        return;
    }
    if (!check.inRoom) {
        ++stats_.tokensRefused;
        refuse(check.from, check.requestId, refusal::NotInRoom, "not in that room");
        return;
    }
    // The expiry limits only when the token can be used to join; rechecks govern how long a member
    // may stay.
    int64_t until = unixSeconds() + settings_.tokenSeconds;
    std::string token = issueToken(check.identity, check.voiceRoom, check.userId, check.roomName,
                                   until, settings_.key);
    ++stats_.tokensIssued;
    sendTo(check.from,
           WireWriter(static_cast<uint8_t>(Op::Token)).u32(check.requestId).str(token).take());
}

void VoiceRelay::join(const sockaddr_in& from, WireReader& r) {
    std::string token = r.str(1024);
    if (!r.ok() || !r.atEnd()) {
        ++stats_.droppedMalformed;
        return;
    }
    auto t = net::verifyTicket(token, settings_.key, unixSeconds());
    // A token that fails verification also yields npos, so the test below covers both a bad token
    // and one without a separator.
    size_t split1 = t ? t->userId.find('\n') : std::string::npos;
    size_t split2 = t ? t->nickname.find('\n') : std::string::npos;
    if (split1 == std::string::npos || split2 == std::string::npos) {
        ++stats_.joinsRefused;
        refuse(from, 0, refusal::BadToken, "entry token refused");
        return;
    }
    std::string identity = t->userId.substr(0, split1), userId = t->userId.substr(split1 + 1);
    std::string voiceRoom = t->nickname.substr(0, split2),
                roomName = t->nickname.substr(split2 + 1);
    auto& ids = rooms_[voiceRoom];
    // The same client joining again (its Joined was lost) gets its place back.
    for (uint32_t id : ids)
        if (Member* m = members_[id].get();
            m && sameAddress(m->address, from) && m->identity == identity)
            remove(id, 0);
    if (ids.size() >= settings_.membersPerRoom || members_.size() >= settings_.maxMembers) {
        ++stats_.joinsRefused;
        refuse(from, 0, refusal::Full, "voice room full");
        // Looking up rooms_[voiceRoom] creates a list for a new name; a refused join must not
        // leave it behind empty.
        if (ids.empty()) rooms_.erase(voiceRoom);
        return;
    }
    auto member = std::make_unique<Member>(settings_.packetsPerSecond, settings_.packetBurst);
    // 0 is never given out, because announce() takes it to mean that nobody is left out.
    do member->id = random_();
    while (member->id == 0 || members_.count(member->id));
    member->address = from;
    member->identity = identity;
    member->voiceRoom = voiceRoom;
    member->userId = userId;
    member->roomName = roomName;
    // Both intervals count from the join; a zero here would make the member look long silent at
    // the next timer run.
    member->lastHeardMs = member->lastCheckMs = clock_.nowMs();
    Member& m = *member;
    members_[m.id] = std::move(member);
    WireWriter w(static_cast<uint8_t>(Op::Joined));
    w.u32(m.id).varint(ids.size());
    // The newcomer's id is added to the list only after this, so with two members present it gets
    // its own id, a count of 2 and those two entries. The others learn of it through announce().
    for (uint32_t id : ids) w.u32(id).str(members_[id]->identity);
    ids.push_back(m.id);
    sendTo(from, w.take());
    announce(voiceRoom, static_cast<uint8_t>(net::voice::MemberEvent::Entered), m, m.id);
}

// The id alone isn't enough: a client whose address or port changes is no longer recognised and
// has to join again. The pointer holds until remove() is called for that member.
VoiceRelay::Member* VoiceRelay::memberFrom(const sockaddr_in& from, uint32_t id) {
    auto it = members_.find(id);
    if (it == members_.end() || !sameAddress(it->second->address, from)) return nullptr;
    return it->second.get();
}

void VoiceRelay::audio(const sockaddr_in& from, WireReader& r, std::string_view data) {
    uint32_t id = r.u32();
    r.u32();  // sequence number, relayed as it came
    // Nothing after the sequence number means there is no audio to relay.
    if (!r.ok() || r.atEnd()) {
        ++stats_.droppedMalformed;
        return;
    }
    // Only the address that joined speaks for a member, and only into its own voice room.
    Member* m = memberFrom(from, id);
    if (!m) {
        ++stats_.droppedNotMember;
        return;
    }
    uint64_t now = clock_.nowMs();
    // Set before the allowance is checked, so a member sending too fast loses packets but isn't
    // timed out as silent.
    m->lastHeardMs = now;
    if (!m->allowance.take(1, now)) {
        ++stats_.droppedFlood;
        return;
    }
    ++stats_.audioIn;
    if (settings_.testDropShare > 0 &&
        std::uniform_real_distribution<double>(0, 1)(dropRandom_) < settings_.testDropShare) {
        ++stats_.droppedForTest;
        return;
    }
    // Each id in a room's list must have an entry in members_; operator[] would otherwise create a
    // null one and the next access would crash. With four members, one packet in counts as three
    // out.
    for (uint32_t to : rooms_[m->voiceRoom]) {
        if (to == id) continue;
        sendTo(members_[to]->address, data);  // the member id in it now names the talker
        ++stats_.audioOut;
    }
}

void VoiceRelay::leave(const sockaddr_in& from, WireReader& r, bool keepalive) {
    uint32_t id = r.u32();
    if (!r.ok()) {
        ++stats_.droppedMalformed;
        return;
    }
    Member* m = memberFrom(from, id);
    if (!m) {
        ++stats_.droppedNotMember;
        return;
    }
    if (keepalive)
        m->lastHeardMs = clock_.nowMs();
    else
        remove(id, 0);
}

void VoiceRelay::timers() {
    uint64_t now = clock_.nowMs();
    // The scan over all members runs at most about ten times a second, however often passes come.
    if (now - lastTimersMs_ < 100) return;
    lastTimersMs_ = now;
    std::vector<uint32_t> silent;
    for (auto& [id, m] : members_) {
        // With a timeout of 10000 ms, a member last heard at 5000 stays at 15000 and is silent
        // from 15001. Ids are collected first because remove() erases from the map being walked.
        if (now - m->lastHeardMs > settings_.memberTimeoutMs) {
            silent.push_back(id);
        } else if (!m->checking && now - m->lastCheckMs >= settings_.recheckMs) {
            // A player who left or was kicked from the room stops hearing its voice room.
            m->checking = true;
            // Counted from the question, not the answer; the checking flag prevents a second
            // question while one is open.
            m->lastCheckMs = now;
            Check check{Check::Kind::Recheck, 0,          m->address, m->userId, m->roomName,
                        m->voiceRoom,         m->identity};
            check.memberId = id;
            ask(std::move(check));
        }
    }
    for (uint32_t id : silent) remove(id, 0);
}

void VoiceRelay::remove(uint32_t memberId, int32_t why) {
    auto it = members_.find(memberId);
    if (it == members_.end()) return;
    // Taken out of the map before the entry is erased, as the address, room and identity are still
    // needed for the messages below.
    std::unique_ptr<Member> m = std::move(it->second);
    members_.erase(it);
    auto& ids = rooms_[m->voiceRoom];
    std::erase(ids, memberId);
    if (ids.empty()) rooms_.erase(m->voiceRoom);
    // A reason of 0 means the member left or fell silent and is told nothing; any other code is
    // sent to it as a refusal.
    if (why != 0) {
        ++stats_.evicted;
        refuse(m->address, 0, why, "left the room");
    }
    announce(m->voiceRoom, static_cast<uint8_t>(net::voice::MemberEvent::Left), *m, 0);
}

void VoiceRelay::announce(const std::string& voiceRoom, uint8_t event, const Member& who,
                          uint32_t except) {
    // find() rather than operator[], so a room that remove() has just emptied isn't created again.
    auto it = rooms_.find(voiceRoom);
    if (it == rooms_.end()) return;
    std::string message = WireWriter(static_cast<uint8_t>(Op::Members))
                              .u8(event)
                              .varint(1)
                              .u32(who.id)
                              .str(who.identity)
                              .take();
    for (uint32_t to : it->second)
        if (to != except) sendTo(members_[to]->address, message);
}

// A requestId of 0 marks a refusal that answers no token request, such as a failed join or an
// eviction.
void VoiceRelay::refuse(const sockaddr_in& to, uint32_t requestId, int32_t code,
                        std::string_view text) {
    sendTo(
        to,
        WireWriter(static_cast<uint8_t>(Op::Refused)).u32(requestId).zigzag(code).str(text).take());
}

void VoiceRelay::sendTo(const sockaddr_in& to, std::string_view data) {
    // The result is ignored: when the send buffer is full the datagram is lost rather than holding
    // up the pass.
    sendto(socket_, data.data(), data.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
}

}  // namespace hh::voice
