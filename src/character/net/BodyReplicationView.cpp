/*
 * Moves a character's body state through the network stream and applies it to remote copies. One
 * table, kFields, drives both directions: write and read walk it in the same order and skip the
 * same switched-off rows, so both ends need equal switches. The readers store what arrives and
 * pass it to the body only while TongBu is set; fixedStep then closes the remaining position gap.
 * The two sides also share count, which fixedStep raises and readPosition clears, to tell when an
 * owner has gone silent.
 */
#include "BodyReplicationView.h"

#include <array>
#include <cmath>

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {
namespace {

using View = BodyReplicationView;

// One field of the view's record: its setting switch (null: always), how the owner writes it
// and how a remote copy takes it in.
struct ViewField {
    std::string_view name;
    records::FieldKind kind;
    bool View::*switchedBy;
    void (*write)(const View&, const Rigidbody2D*, net::StreamWriter&);
    void (*read)(View&, Rigidbody2D*, net::StreamReader&);
};

void writePosition(const View& view, const Rigidbody2D* rb, net::StreamWriter& out) {
    // An object without a rigid body still sends a position, taken from its transform.
    Vec2 p = rb ? rb->position() : view.transform().position().xy();
    out.writeCenti(net::Float2{p.x, p.y});
}

void readPosition(View& view, Rigidbody2D* rb, net::StreamReader& in) {
    net::Float2 p{view.receivedPosition.x, view.receivedPosition.y};
    // A state came in, even one with an unusable position: the owner is not silent.
    view.count = 0;
    // This precedes the parsing, so even a rejected position undoes the kinematic state set by
    // fixedStep.
    if (rb && rb->isKinematic()) rb->setBodyType(BodyType::Dynamic);  // a silent owner is back
    if (!records::readFloat2(in, p)) return;
    view.receivedPosition = {p.x, p.y};
    view.hasReceived = true;
    // Large gaps are jumped, small ones left to the easing in fixedStep. With the limit at 1, a
    // body 3 units off is placed at once, while one 0.8 off is 0.48 away after the next step.
    if (rb && view.teleportEnabled && view.TongBu &&
        Vec2::distance(rb->position(), view.receivedPosition) > view.teleportIfDistanceGreaterThan)
        rb->setPosition(view.receivedPosition);
}

void writeVelocity(const View&, const Rigidbody2D* rb, net::StreamWriter& out) {
    Vec2 v = rb ? rb->velocity() : Vec2{};
    out.writeCenti(net::Float2{v.x, v.y});
}

void readVelocity(View& view, Rigidbody2D* rb, net::StreamReader& in) {
    net::Float2 v{view.velocitytongbu.x, view.velocitytongbu.y};
    if (!records::readFloat2(in, v)) return;
    view.velocitytongbu = {v.x, v.y};
    // The value above is stored even with TongBu off; only the body is spared.
    if (rb && view.TongBu) rb->setVelocity(view.velocitytongbu);
}

void writeAngularVelocity(const View&, const Rigidbody2D* rb, net::StreamWriter& out) {
    out.write(rb ? rb->angularVelocity() : 0.0f);
}

void readAngularVelocity(View& view, Rigidbody2D* rb, net::StreamReader& in) {
    if (!records::readFloat(in, view.anglevelocitytongbu)) return;
    if (rb && view.TongBu) rb->setAngularVelocity(view.anglevelocitytongbu);
}

void writeScale(const View& view, const Rigidbody2D*, net::StreamWriter& out) {
    Vec3 s = view.transform().localScale();
    // The sign of x is dropped, so facing does not travel with the size; y keeps its sign.
    out.write(net::Float2{std::fabs(s.x), s.y});
}

// Sizes a peer may give: a size step goes a few tenths either way; anything far outside is noise.
bool plausibleSize(float v) {
    return std::fabs(v) >= View::kSmallestSize && std::fabs(v) <= View::kLargestSize;
}

void readScale(View& view, Rigidbody2D*, net::StreamReader& in) {
    net::Float2 size{0, 0};
    // One bad component discards the whole size, since x and y are applied together.
    if (!records::readFloat2(in, size) || !plausibleSize(size.x) || !plausibleSize(size.y)) return;
    Transform& t = view.transform();
    Vec3 s = t.localScale();
    // The copy's own facing is kept and z follows x. A local x of -0.35 with a received (0.4,
    // -0.4) gives (-0.4, -0.4, 0.4).
    Vec3 want{s.x < 0 ? -size.x : size.x, size.y, size.x};
    if (want.x != s.x || want.y != s.y || want.z != s.z) t.setLocalScale(want);
}

// Row order is the order of values in the stream, so a row can only move together with its entry
// in records::kBodyView.
constexpr std::array<ViewField, 4> kFields = {{
    {"receivedPosition", records::FieldKind::Centi2, nullptr, &writePosition, &readPosition},
    {"velocitytongbu", records::FieldKind::Centi2, &View::synchronizeVelocity, &writeVelocity,
     &readVelocity},
    {"anglevelocitytongbu", records::FieldKind::Float, &View::synchronizeAngularVelocity,
     &writeAngularVelocity, &readAngularVelocity},
    {"receivedScale", records::FieldKind::Float2, &View::synchronizeScale, &writeScale, &readScale},
}};

// Compares number, names, kinds and whether a row has a switch at all. Which switch a row points
// to is not compared, so a wrong one would still compile.
constexpr bool matchesLayout() {
    if (kFields.size() != records::kBodyView.size()) return false;
    for (size_t i = 0; i < kFields.size(); ++i) {
        const records::RecordField& f = records::kBodyView[i];
        if (kFields[i].name != f.name || kFields[i].kind != f.kind ||
            (kFields[i].switchedBy == nullptr) != f.switchedBy.empty())
            return false;
    }
    return true;
}
static_assert(matchesLayout(), "the body view's fields differ from its record layout");

}  // namespace

// May return null; the callers handle an object that has no body.
Rigidbody2D* BodyReplicationView::body() const {
    return gameObject().getComponent<Rigidbody2D>();
}

// Offline, or on an object without a PlayerController, the answer is false, and fixedStep then
// leaves the body alone.
bool BodyReplicationView::isRemoteCopy() const {
    auto* character = gameObject().getComponent<PlayerController>();
    if (!character) return false;
    CharacterPlatform& p = character->platform();
    return p.connected() && !p.isMine();
}

void BodyReplicationView::start() {
    // A state may already have been read between the object's creation and its start.
    if (hasReceived) return;
    receivedPosition = {};
    velocitytongbu = {};
}

void BodyReplicationView::fixedStep() {
    Rigidbody2D* rb = body();
    if (!rb || !isRemoteCopy()) return;
    // Until the owner's first state arrives there is nothing to follow.
    if (TongBu && hasReceived) {
        Vec2 p = rb->position();
        // Each step leaves 60% of the gap: 10 units become 6, then 3.6.
        rb->setPosition(p + (receivedPosition - p) * kFollowFraction);
    }
    count += 1;
    // Steps count even before the first state, so a copy that never hears from its owner also
    // turns kinematic, on step 3600. The isKinematic test keeps the change from being repeated
    // each step.
    if (count >= kIdleSteps && !rb->isKinematic()) rb->setBodyType(BodyType::Kinematic);
}

void BodyReplicationView::write(net::StreamWriter& out) const {
    const Rigidbody2D* rb = body();
    // A switched-off field writes nothing, not even a placeholder.
    for (const ViewField& f : kFields)
        if (!f.switchedBy || this->*f.switchedBy) f.write(*this, rb, out);
}

void BodyReplicationView::read(net::StreamReader& in) {
    Rigidbody2D* rb = body();
    for (const ViewField& f : kFields)
        if (!f.switchedBy || this->*f.switchedBy) f.read(*this, rb, in);
}

void BodyReplicationView::visitFields(FieldVisitor& v) {
    v.field("synchronizeVelocity", synchronizeVelocity);
    v.field("synchronizeAngularVelocity", synchronizeAngularVelocity);
    v.field("synchronizeScale", synchronizeScale);
    v.field("teleportEnabled", teleportEnabled);
    v.field("teleportIfDistanceGreaterThan", teleportIfDistanceGreaterThan);
    v.field("count", count);
    v.field("TongBu", TongBu);
    v.field("velocitytongbu", velocitytongbu);
    v.field("anglevelocitytongbu", anglevelocitytongbu);
    v.field("receivedPosition", receivedPosition);
}

}  // namespace hh
