/*
 * Joins each character that touches it to its own body with a joint, and drops the joint once the
 * two are too far apart. The owner's copy decides both: a trigger contact adds a joint and sends
 * the character's identity, and a check five times a second breaks stretched joints and sends
 * their number. Other copies rebuild the same joints from those calls, which are applied in the
 * order they were sent. A slot in `Allfix` is emptied but never removed, because its index is the
 * hold's number.
 */
#include "Haidan.h"

#include "CreatureMoves.h"
#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace creaturemoves;

namespace {
// The sea urchin's holds: the held body by its owner's user id and body, and the hold number.
constexpr RemoteCall<std::string, bool> kBiteHim{"BiteHim"};
constexpr RemoteCall<int32_t> kReleaseHim{"ReleaseHim"};
}  // namespace

void Haidan::visitFields(FieldVisitor& v) {
    v.field("RB", RB);
    v.field("gun", gun);
    v.field("A1", A1);
    v.field("suiji", suiji);
}

void Haidan::awake() {
    if (NetworkView* view = viewOf(*this)) {
        view->handle(kBiteHim, [this](const std::string& id, bool main) { BiteHim(id, main); });
        view->handle(kReleaseHim, [this](int32_t id) { ReleaseHim(id); });
    }
}

void Haidan::start() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    invokeRepeating("roll", 0, 8, [this] { roll(); });
    invokeRepeating("checkHolds", 0, 0.2f, [this] { checkHolds(); });
}

// Each 8 s cycle turns for its first 4 s. Only the owner draws the direction: -1 turns it by
// `-A1`, anything else by `A1`.
void Haidan::roll() {
    if (!ownedHere(*this)) return;
    suiji = world().random().range(-1, 1);
    gun = true;
    startSequence().wait(4).then([this] { gun = false; });
}

void Haidan::frameStep() {
    // Runs before the owner test because waiting holds come from `BiteHim`, on copies that do not
    // own the urchin.
    if (!pending_.empty())
        std::erase_if(pending_, [this](const PendingHold& h) { return reproduce(h); });
    if (!ownedHere(*this) || !gun) return;
    if (Rigidbody2D* rb = RB.get()) rb->setAngularVelocity(suiji == -1 ? -A1 : A1);
}

// Appends the new joint at the end of `Allfix`, so on the owner the hold's number is the size
// before the call. `reproduce` needs a different place and moves the joint afterwards.
RelativeJoint2D& Haidan::join(Rigidbody2D& body) {
    Allfix.emplace_back(nullptr);
    auto& j = gameObject().addComponent<RelativeJoint2D>();
    j.setEnableCollision(true);
    j.setMaxForce(70);
    j.setMaxTorque(70);
    j.setCorrectionScale(1);
    j.setAutoConfigureOffset(false);
    j.setConnectedBody(&body);
    fix = &j;
    Allfix.back() = &j;
    return j;
}

bool Haidan::holds(const Collider2D& c) const {
    for (const Ref<Collider2D>& p : players)
        if (p.get() == &c) return true;
    return false;
}

// The character is named by user id plus `IsBenti`, since one user can have more than one body. A
// collider already in `players` is ignored, so staying in touch adds no second joint.
void Haidan::onTriggerEnter(Collider2D& other) {
    if (!ownedHere(*this) || !other.gameObject().compareTag("Player") || holds(other)) return;
    Rigidbody2D* body = other.attachedRigidbody();
    PlayerController* pc = charactercontact::characterOf(other);
    if (!body || !pc) return;
    join(*body);
    players.emplace_back(&other);
    if (NetworkView* view = viewOf(*this))
        view->send(kBiteHim, net::RpcTarget::OthersBuffered, pc->My_UserID, pc->IsBenti);
}

// Takes the next number even when the character is not found, otherwise later releases would hit
// the wrong joint. With two slots in use the new hold is number 2, filled now or by a later
// `frameStep`.
void Haidan::BiteHim(const std::string& userId, bool isMain) {
    PendingHold hold{Allfix.size(), userId, isMain};
    Allfix.emplace_back(nullptr);
    if (!reproduce(hold)) pending_.push_back(hold);
}

// False means the board, the character or its body is not there yet, and the hold stays in
// `pending_` for another try.
bool Haidan::reproduce(const PendingHold& hold) {
    UIManager* board = UIManager::Instance(world());
    if (!board) return false;
    for (const Ref<PlayerController>& ref : board->AllPlayers) {
        PlayerController* pc = ref.get();
        if (!pc || pc->My_UserID != hold.userId || pc->IsBenti != hold.isMain) continue;
        auto* body = pc->gameObject().getComponent<Rigidbody2D>();
        if (!body) return false;
        // With 5 slots and a hold waiting for slot 2, `join` makes a sixth entry, the resize drops
        // it, and the joint goes into slot 2.
        size_t before = Allfix.size();
        RelativeJoint2D& j = join(*body);
        // join() appended; the hold belongs in its own numbered place.
        Allfix.resize(before);
        Allfix[hold.slot] = &j;
        if (auto* c = pc->gameObject().getComponent<Collider2D>()) players.emplace_back(c);
        return true;
    }
    return false;
}

void Haidan::ReleaseHim(int id) {
    if (id < 0 || id >= static_cast<int>(Allfix.size())) return;
    // A hold released while still waiting must be forgotten, or the character would be stuck on
    // when it appears.
    std::erase_if(pending_,
                  [id](const PendingHold& h) { return h.slot == static_cast<size_t>(id); });
    auto& slot = Allfix[static_cast<size_t>(id)];
    if (RelativeJoint2D* j = slot.get()) {
        // Disabled first, so the pull ends without depending on when the destruction takes effect.
        j->setEnabled(false);
        world().destroy(*j);
    }
    slot = nullptr;
}

int Haidan::holding() const {
    int n = 0;
    for (const auto& j : Allfix)
        if (j) ++n;
    return n;
}

void Haidan::checkHolds() {
    if (!ownedHere(*this)) return;
    // Rebuilt from the joints that remain, so a character that was let go can be caught again. At
    // exactly 4.5 units it is still held.
    players.clear();
    Vec2 at = transform().position().xy();
    for (size_t i = 0; i < Allfix.size(); ++i) {
        RelativeJoint2D* j = Allfix[i].get();
        if (!j) continue;
        Rigidbody2D* body = j->connectedBody();
        if (!body || (body->position() - at).magnitude() > kLetGoDistance) {
            j->setEnabled(false);
            world().destroy(*j);
            Allfix[i] = nullptr;
            if (NetworkView* view = viewOf(*this))
                view->send(kReleaseHim, net::RpcTarget::OthersBuffered, static_cast<int32_t>(i));
            continue;
        }
        if (auto* c = body->gameObject().getComponent<Collider2D>()) players.emplace_back(c);
    }
}

}  // namespace hh
