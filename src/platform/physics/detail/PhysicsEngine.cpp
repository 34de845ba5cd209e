/*
 * Keeps a Box2D world and the component hierarchy in step. A step syncs changes into Box2D, clears
 * frozen motion before and after the simulation, writes moved bodies back to their transforms and
 * then delivers contact events. Within sync, attachments come first, then poses, layers, dirty
 * colliders, dirty masses and joints, since a rebuilt shape changes a mass and a joint needs the
 * final masses. Recorded epochs tell whether transforms have to be looked at, and bodies and
 * colliders remember their last synced pose or matrix, so unchanged ones are left alone.
 */
#include "PhysicsEngine.h"

#include <algorithm>
#include <cmath>

#include "ShapeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::detail {
namespace {

// Shape matrices closer than this (metres and scale factors) count as unchanged, so the rounding
// of the body write-back never rebuilds fixtures.
constexpr float kMatrixTolerance = 1e-5f;

// Whether `t` or any transform above it changed after the transform epoch `since`.
bool movedSince(const Transform& t, uint64_t since) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at->changeStamp() > since) return true;
    return false;
}

// A polygon as Box2D made it, kept as its corners, then its edge normals, then its centroid.
void keepPolygon(const b2PolygonShape& polygon, std::vector<Vec2>& kept) {
    kept.clear();
    for (int32 i = 0; i < polygon.m_count; ++i) kept.push_back(fromB2(polygon.m_vertices[i]));
    for (int32 i = 0; i < polygon.m_count; ++i) kept.push_back(fromB2(polygon.m_normals[i]));
    kept.push_back(fromB2(polygon.m_centroid));
}

bool restorePolygon(b2PolygonShape& polygon, const std::vector<Vec2>& kept) {
    // n corners are kept as 2n + 1 entries, so a triangle has 7 and a list of 9 gives 4 corners.
    // An empty list, as outlineFor leaves it, fails here and the caller computes the polygon anew.
    if (kept.size() < 7 || kept.size() % 2 == 0) return false;
    const int32 count = static_cast<int32>(kept.size() / 2);
    if (count > b2_maxPolygonVertices) return false;
    for (int32 i = 0; i < count; ++i) {
        polygon.m_vertices[i] = toB2(kept[i]);
        polygon.m_normals[i] = toB2(kept[count + i]);
    }
    polygon.m_centroid = toB2(kept.back());
    polygon.m_count = count;
    return true;
}

// Keeps the order of the rest; an item that is not in the list is no error, which callers count
// on.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Multiplies the local matrices from `from` up to `stop` (exclusive). With `record` it stores the
// objects passed; otherwise it checks them against `chain` and fails when the hierarchy changed.
bool walkChain(const Transform& from, const Transform* stop, std::vector<const Transform*>& chain,
               bool record, Affine2& m, float& rotation) {
    if (record) chain.clear();
    // A collider on the body's own object: nothing lies between them, so the product is the
    // identity and the recorded chain must be empty.
    if (&from == stop) {
        m = {};
        rotation = 0;
        return chain.empty();
    }
    m = from.localMatrix();
    rotation = from.localRotationRaw();
    size_t i = 0;
    for (const Transform* t = from.parent(); t != stop; t = t->parent()) {
        if (!t) return false;  // the body is no longer above
        if (record)
            chain.push_back(t);
        else if (i >= chain.size() || chain[i] != t)
            return false;
        ++i;
        // The parent goes on the left, so the product maps from the starting object's frame into
        // that of `stop`, or into the world without one.
        m = t->localMatrix() * m;
        rotation += t->localRotationRaw();
    }
    // A chain that became shorter fails as well: with two ancestors recorded and one passed, i is
    // 1. On failure m and rotation are unfinished and must not be used.
    return record || i == chain.size();
}

}  // namespace

Rigidbody2D* PhysicsEngine::findBody(const GameObject& o) {
    // Nearest first, starting with the object itself. A body without an engine has not been added
    // yet or is released, so the search goes on above it.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody2D>(); rb && rb->engine_) return rb;
    return nullptr;
}

Affine2 ObjectFrame::shapeToBody() const {
    // Undoes position and rotation but keeps scale and skew, which a Box2D body cannot carry and
    // the shape must. An object at (5, 0) scaled by 2 gives a plain doubling about the origin.
    return Affine2::fromTRS(position(), rotation, {1, 1}).inverse() * world;
}

ObjectFrame PhysicsEngine::frameOf(const Transform& t) {
    // As walkChain multiplies, without a record of the objects passed.
    ObjectFrame f;
    f.world = t.localMatrix();
    f.rotation = t.localRotationRaw();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        f.world = p->localMatrix() * f.world;
        f.rotation += p->localRotationRaw();
    }
    return f;
}

PhysicsEngine::PhysicsEngine(World& world)
    : world_(world), b2_(b2Vec2(0.0f, -9.81f)), contacts_(*this) {
    // One row of bits per layer: bit b of row a says whether the two collide, and at first all do.
    masks_.fill(0xffffffffu);
    b2_.SetAllowSleeping(false);
    b2_.SetDestructionListener(this);
    b2_.SetContactFilter(this);
    b2_.SetContactListener(this);
}

PhysicsEngine::~PhysicsEngine() {
    b2_.SetDestructionListener(nullptr);
    b2_.SetContactListener(nullptr);
}

void PhysicsEngine::setLayerCollision(int a, int b, bool collide) {
    // Layers are bits of a 32-bit row, so 0 to 31 is the range; it is tested before they are used
    // as an index.
    if (a < 0 || a > 31 || b < 0 || b > 31 || layersCollide(a, b) == collide) return;
    // Both rows change to keep the table symmetric: setLayerCollision(2, 5, false) clears bit 5 of
    // row 2 and bit 2 of row 5.
    auto set = [&](int row, int col) {
        if (collide)
            masks_[row] |= 1u << col;
        else
            masks_[row] &= ~(1u << col);
    };
    set(a, b);
    set(b, a);
    for (Collider2D* c : colliders_) {
        if (!c || (c->builtLayer_ != a && c->builtLayer_ != b)) continue;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    findNewContacts();
}

void PhysicsEngine::findNewContacts() {
    // Box2D pairs refiltered proxies only at the end of its next step, a step late for the
    // events; pairing them now makes a layer change count from the next step like a rebuild.
    const_cast<b2ContactManager&>(b2_.GetContactManager()).FindNewContacts();
}

bool PhysicsEngine::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Decides by builtLayer_, the layer last applied to the fixtures; a change of an object's
    // layer counts once sync has refiltered or rebuilt.
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return false;
    return layersCollide(ca->builtLayer_, cb->builtLayer_);
}

void PhysicsEngine::SayGoodbye(b2Joint* joint) {
    // Box2D calls this for joints that go down with a body. A null joint_ lets a later sync build
    // a new one when both bodies exist.
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

void PhysicsEngine::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = colliderOf(fixture)) eraseOne(c->fixtures_, fixture);
}

// ---- registration -------------------------------------------------------------------------

void PhysicsEngine::addBody(Rigidbody2D& rb) {
    ObjectFrame f = frameOf(rb.transform());
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = toB2(f.position());
    def.angle = f.rotation * kDegToRad;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.continuous_;
    def.allowSleep = false;
    def.enabled = false;  // onEnable switches it on
    rb.body_ = b2_.CreateBody(&def);
    // The pose as both sides hold it now, so the first sync sees no moved transform and writeBack
    // no moved body.
    rb.syncedPosition_ = f.position();
    rb.syncedRotation_ = f.rotation;
    rb.bodyPosition_ = fromB2(rb.body_->GetPosition());
    rb.bodyAngle_ = rb.body_->GetAngle();
    rb.engine_ = this;
    rb.transform().addPhysicsBelow(1);
    bodies_.push_back(&rb);
    markMassDirty(rb);
    // Colliders below may belong to this body now; the next sync finds out.
    attachmentsDirty_ = true;
}

void PhysicsEngine::releaseBody(Rigidbody2D& rb, bool parentsAlive) {
    std::vector<Collider2D*> attached = rb.colliders_;
    for (Collider2D* c : attached) {
        destroyFixtures(*c);
        c->body_ = nullptr;
        // A live collider stays in the simulation: the next sync gives it to another body above or
        // to a static body of its own.
        if (c->live_) colliderDirty(*c);
    }
    rb.colliders_.clear();
    if (rb.body_) {
        // Saved before the body goes, so velocity() keeps its answer and a later addBody starts
        // from it.
        rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
        b2_.DestroyBody(rb.body_);  // joints on it say goodbye
        rb.body_ = nullptr;
    }
    eraseOne(bodies_, &rb);
    // After destroyFixtures, which may queue this body again for its mass; a pointer left in the
    // queue could outlive it.
    eraseOne(dirtyMasses_, &rb);
    // Without its parents (the object being freed) the count stays: it only asks for a look.
    if (parentsAlive) rb.transform().addPhysicsBelow(-1);
    rb.engine_ = nullptr;
    attachmentsDirty_ = true;
}

void PhysicsEngine::teleport(Rigidbody2D& rb) {
    if (!rb.body_) return;
    ObjectFrame f = frameOf(rb.transform());
    rb.body_->SetTransform(toB2(f.position()), f.rotation * kDegToRad);
    // Both remembered poses are set, otherwise the next sync would take the transform as moved and
    // writeBack the body.
    rb.syncedPosition_ = f.position();
    rb.syncedRotation_ = f.rotation;
    rb.bodyPosition_ = f.position();
    rb.bodyAngle_ = rb.body_->GetAngle();
}

void PhysicsEngine::markMassDirty(Rigidbody2D& rb) {
    // Several rebuilt colliders of one body lead to one mass calculation.
    if (rb.massDirty_) return;
    rb.massDirty_ = true;
    dirtyMasses_.push_back(&rb);
}

void PhysicsEngine::massChanged(Rigidbody2D& rb) {
    applyMass(rb);  // at once: an impulse in the same step must see the new mass
}

void PhysicsEngine::addCollider(Collider2D& c) {
    c.engine_ = this;
    // Removed colliders leave gaps; they are squeezed out once they outnumber the rest.
    if (removedColliders_ > colliders_.size() / 2) compactColliders();
    c.engineSlot_ = colliders_.size();
    c.transform().addPhysicsBelow(1);
    colliders_.push_back(&c);
    colliderTransforms_.push_back(&c.transform());
}

void PhysicsEngine::compactColliders() {
    // Shifts the survivors forward in their order, both lists alike: [A, empty, B] becomes [A, B]
    // and B's slot goes from 2 to 1.
    size_t kept = 0;
    for (Collider2D* c : colliders_) {
        if (!c) continue;
        c->engineSlot_ = kept;
        colliderTransforms_[kept] = &c->transform();
        colliders_[kept++] = c;
    }
    colliders_.resize(kept);
    colliderTransforms_.resize(kept);
    removedColliders_ = 0;
}

void PhysicsEngine::colliderDirty(Collider2D& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsEngine::colliderDeactivated(Collider2D& c) {
    // Destroying the fixtures ends their Box2D contacts, then the tracker queues the trigger
    // exits. The collider keeps its slot, its attachment and its static body for a return.
    destroyFixtures(c);
    contacts_.colliderRemoved(c);
}

void PhysicsEngine::colliderDestroyed(Collider2D& c, bool canCallBack) {
    destroyFixtures(c);
    contacts_.colliderRemoved(c);
    if (canCallBack)
        contacts_.deliverExitsOf(c);
    else
        contacts_.forget(c);
    if (c.ownBody_) {
        b2_.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    if (c.body_) eraseOne(c.body_->colliders_, &c);
    c.body_ = nullptr;
    // The slot is emptied, not erased, as erasing would shift the slots that later colliders
    // remember.
    if (c.engineSlot_ < colliders_.size() && colliders_[c.engineSlot_] == &c) {
        colliders_[c.engineSlot_] = nullptr;
        colliderTransforms_[c.engineSlot_] = nullptr;
        ++removedColliders_;
    }
    if (c.dirty_) eraseOne(dirtyColliders_, &c);
    c.dirty_ = false;
    // Called back means its object is whole; otherwise its parents may already be gone.
    if (canCallBack) c.transform().addPhysicsBelow(-1);
    c.engine_ = nullptr;
}

void PhysicsEngine::addJoint(Joint2D& j) {
    j.engine_ = this;
    joints_.push_back(&j);
}

void PhysicsEngine::removeJoint(Joint2D& j) {
    releaseJoint(j);
    eraseOne(joints_, &j);
    j.engine_ = nullptr;
}

void PhysicsEngine::releaseJoint(Joint2D& j) {
    if (!j.joint_) return;
    b2Joint* joint = j.joint_;
    // Both links are cut before the destruction, so neither side is left with a pointer to the
    // other.
    j.joint_ = nullptr;
    joint->GetUserData().pointer = 0;
    b2_.DestroyJoint(joint);
}

// ---- sync ---------------------------------------------------------------------------------

void PhysicsEngine::sync() {
    const bool reattached = attachmentsDirty_;
    // Transforms without physics below them (a camera, the interface) move nothing here.
    const bool full = reattached || world_.physicsEpoch() != syncedPhysicsEpoch_;
    if (reattached) resolveAttachments();
    // After new attachments everything is looked at; otherwise what moved since the last sync.
    if (full) fullPass(reattached ? 0 : syncedTransformEpoch_);
    if (world_.layerEpoch() != syncedLayerEpoch_) refilterChangedLayers();
    if (!dirtyColliders_.empty()) {
        // Taken out of the member first: what is queued during the loop waits in the emptied list
        // for the next sync.
        std::vector<Collider2D*> dirty;
        dirty.swap(dirtyColliders_);
        for (Collider2D* c : dirty) {
            c->dirty_ = false;
            rebuild(*c);
        }
    }
    if (!dirtyMasses_.empty()) {
        std::vector<Rigidbody2D*> dirty;
        dirty.swap(dirtyMasses_);
        for (Rigidbody2D* rb : dirty) {
            rb->massDirty_ = false;
            applyMass(*rb);
        }
    }
    syncJoints(full);
    syncedTransformEpoch_ = world_.transformEpoch();
    syncedPhysicsEpoch_ = world_.physicsEpoch();
    syncedLayerEpoch_ = world_.layerEpoch();
}

void PhysicsEngine::resolveAttachments() {
    attachmentsDirty_ = false;
    followerCount_ = 0;
    for (Rigidbody2D* rb : bodies_) {
        resolveBodyChain(*rb);
        if (rb->hasBodyAbove_) ++followerCount_;
    }
    for (Collider2D* c : colliders_)
        if (c && c->live_ && resolveCollider(*c)) colliderDirty(*c);
}

void PhysicsEngine::resolveBodyChain(Rigidbody2D& rb) {
    Affine2 m;
    float rot;
    // Recorded up to the root, since a body's world pose depends on all its ancestors.
    walkChain(rb.transform(), nullptr, rb.chain_, true, m, rot);
    const Transform* parent = rb.transform().parent();
    rb.hasBodyAbove_ = parent && findBody(parent->gameObject()) != nullptr;
}

bool PhysicsEngine::resolveCollider(Collider2D& c) {
    Rigidbody2D* body = findBody(c.gameObject());
    bool changed = body != c.body_;
    if (changed) {
        // Before body_ changes, so that the old body is the one queued for a new mass.
        destroyFixtures(c);
        if (c.body_) eraseOne(c.body_->colliders_, &c);
        c.body_ = body;
        if (body) body->colliders_.push_back(&c);
    }
    Affine2 m;
    float rot;
    walkChain(c.transform(), body ? &body->transform() : nullptr, c.chain_, true, m, rot);
    return changed;
}

void PhysicsEngine::fullPass(uint64_t since) {
    // A walk up the parents tells what moved; only those are compared with the simulation.
    for (Rigidbody2D* rb : bodies_)
        if (movedSince(rb->transform(), since)) syncBody(*rb);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Transform* t = colliderTransforms_[i];
        if (!t || !movedSince(*t, since)) continue;
        Collider2D* c = colliders_[i];
        if (c->live_ && !c->dirty_) syncCollider(*c);
    }
}

void PhysicsEngine::syncBody(Rigidbody2D& rb) {
    if (!rb.body_ || !rb.gameObject().activeInHierarchy()) return;
    ObjectFrame f;
    // Fails after a re-parenting. The chain is then recorded anew, after which the second walk
    // succeeds, and the number of followers is corrected by the difference.
    if (!walkChain(rb.transform(), nullptr, rb.chain_, false, f.world, f.rotation)) {
        bool before = rb.hasBodyAbove_;
        resolveBodyChain(rb);
        walkChain(rb.transform(), nullptr, rb.chain_, false, f.world, f.rotation);
        if (before != rb.hasBodyAbove_) followerCount_ += rb.hasBodyAbove_ ? 1 : -1;
    }
    Vec2 p = f.position();
    // Exact comparison: an ancestor may have moved while the pose stayed the same, and then Box2D
    // is left alone.
    if (p.x == rb.syncedPosition_.x && p.y == rb.syncedPosition_.y &&
        f.rotation == rb.syncedRotation_)
        return;
    rb.body_->SetTransform(toB2(p), f.rotation * kDegToRad);
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = f.rotation;
    rb.bodyPosition_ = p;
    rb.bodyAngle_ = rb.body_->GetAngle();
}

bool PhysicsEngine::colliderMatrix(Collider2D& c, Affine2& toBody, ObjectFrame* ownFrame) {
    const Transform* stop = c.body_ ? &c.body_->transform() : nullptr;
    Affine2 rel;
    float rot;
    if (!walkChain(c.transform(), stop, c.chain_, false, rel, rot)) return false;
    if (c.body_) {
        ObjectFrame bf = frameOf(c.body_->transform());
        // rel ends just below the body, and the body's own scale is added here: with a body scaled
        // by 2, a child 1 unit to the right ends up 2 metres from the body's origin.
        toBody = bf.shapeToBody() * rel;
    } else {
        ObjectFrame f{rel, rot};
        toBody = f.shapeToBody();
        if (ownFrame) *ownFrame = f;
    }
    return true;
}

void PhysicsEngine::syncCollider(Collider2D& c) {
    ++collidersExamined_;
    Affine2 m;
    ObjectFrame own;
    // Re-parented since the chain was recorded: the body may be another one and the matrix with
    // it, so the fixtures are made anew.
    if (!colliderMatrix(c, m, &own)) {
        resolveCollider(c);
        colliderDirty(c);
        return;
    }
    if (!c.built_) {
        colliderDirty(c);
        return;
    }
    if (!m.nearlyEquals(c.builtMatrix_, kMatrixTolerance)) {
        // A facing flip of a symmetric shape covers the same ground: keep its fixtures. Another
        // outline of the same kind is set into the fixture where it stands.
        Collider2D::CachedOutline& cached = outlineFor(c, m);
        if (!sameOutline(cached.outline, c.builtOutline_)) {
            if (!reshapeInPlace(c, cached)) {
                colliderDirty(c);
                return;
            }
            c.builtOutline_ = cached.outline;
        }
        c.builtMatrix_ = m;
    }
    // Moving an unattached collider leaves its matrix as it was, because shapeToBody cancels
    // position and rotation: a wall shifted from (0, 0) to (3, 0) keeps its fixtures and its
    // static body moves.
    if (!c.body_ && c.ownBody_) {
        Vec2 p = own.position();
        if (p.x != c.ownBodyPosition_.x || p.y != c.ownBodyPosition_.y ||
            own.rotation != c.ownBodyAngle_) {
            c.ownBody_->SetTransform(toB2(p), own.rotation * kDegToRad);
            c.ownBodyPosition_ = p;
            c.ownBodyAngle_ = own.rotation;
        }
    }
}

Collider2D::CachedOutline& PhysicsEngine::outlineFor(Collider2D& c, const Affine2& m) {
    // The cache is keyed by matrix alone, not by shape, which is why rebuild empties it. When no
    // entry matches, the slots are overwritten in turn, so the returned reference holds good until
    // its slot comes round again.
    for (Collider2D::CachedOutline& cached : c.outlineCache_)
        if (cached.valid && cached.matrix.nearlyEquals(m, kMatrixTolerance)) return cached;
    Collider2D::CachedOutline& slot = c.outlineCache_[c.nextCachedOutline_];
    c.nextCachedOutline_ =
        static_cast<uint8_t>((c.nextCachedOutline_ + 1) % c.outlineCache_.size());
    slot.matrix = m;
    slot.outline = bodyOutline(c.localShape(), m);
    slot.polygon.clear();
    slot.valid = true;
    return slot;
}

bool PhysicsEngine::reshapeInPlace(Collider2D& c, Collider2D::CachedOutline& cached) {
    const std::vector<Vec2>& outline = cached.outline;
    // Only triggers: a solid fixture keeps its contacts' impulses when reshaped, which a rebuilt
    // one does not, and that would change how bodies move.
    if (!c.isTrigger_ || c.fixtures_.size() != 1) return false;
    b2Fixture* fixture = c.fixtures_.front();
    b2Shape* shape = fixture->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_polygon: {
            if (outline.size() < 3 || outline.size() > b2_maxPolygonVertices) return false;
            auto* polygon = static_cast<b2PolygonShape*>(shape);
            // Brings back the finished polygon, which spares Set its hull computation and gives
            // the same numbers each time.
            if (restorePolygon(*polygon, cached.polygon)) break;
            b2Vec2 points[b2_maxPolygonVertices];
            for (size_t i = 0; i < outline.size(); ++i) points[i] = toB2(outline[i]);
            polygon->Set(points, static_cast<int32>(outline.size()));
            keepPolygon(*polygon, cached.polygon);
            break;
        }
        case b2Shape::e_circle: {
            // A circle's outline is its centre and a second point whose x is the radius. The
            // negated comparison also turns away NaN.
            if (outline.size() != 2 || !(outline[1].x > 0.0f) || !std::isfinite(outline[1].x))
                return false;
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = toB2(outline[0]);
            circle->m_radius = outline[1].x;
            break;
        }
        default:
            return false;
    }
    // Setting the body where it is refreshes the fixture's broad-phase box now, so new partners
    // are paired in the coming step as they would be for a new fixture.
    b2Body* body = fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (c.body_) markMassDirty(*c.body_);
    return true;
}

void PhysicsEngine::destroyFixtures(Collider2D& c) {
    if (c.fixtures_.empty()) {
        // A collider can count as built without a fixture, when createFixtures made none, so the
        // flag is cleared here too.
        c.built_ = false;
        return;
    }
    std::vector<b2Fixture*> fixtures;
    fixtures.swap(c.fixtures_);
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
    if (c.body_) markMassDirty(*c.body_);
    c.built_ = false;
}

void PhysicsEngine::rebuild(Collider2D& c) {
    destroyFixtures(c);
    // A rebuild may follow a change of the shape itself, for which the cached outlines are no
    // longer right.
    for (Collider2D::CachedOutline& cached : c.outlineCache_) {
        cached.valid = false;
        cached.polygon.clear();
    }
    if (!c.live_) return;
    ++collidersExamined_;
    Affine2 toBody;
    ObjectFrame own;
    // The hierarchy changed after the chain was recorded; resolving records it anew and the second
    // call works.
    if (!colliderMatrix(c, toBody, &own)) {
        resolveCollider(c);
        colliderMatrix(c, toBody, &own);
    }
    b2Body* target = nullptr;
    if (c.body_) {
        if (c.ownBody_) {
            b2_.DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
        }
        target = c.body_->body_;
    } else {
        Vec2 p = own.position();
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(p);
            def.angle = own.rotation * kDegToRad;
            c.ownBody_ = b2_.CreateBody(&def);
        } else {
            c.ownBody_->SetTransform(toB2(p), own.rotation * kDegToRad);
        }
        c.ownBodyPosition_ = p;
        c.ownBodyAngle_ = own.rotation;
        target = c.ownBody_;
    }
    if (!target) return;

    // ShouldCollide reads this, so it is set before the fixtures exist.
    c.builtLayer_ = c.gameObject().layer();
    b2FixtureDef def;
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.density = 0;  // mass is set per body, explicitly
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    ColliderShape shape = c.localShape();
    c.builtOutline_ = bodyOutline(shape, toBody);
    createFixtures(*target, shape, c.builtOutline_, def, c.fixtures_, world_.log(),
                   c.gameObject().name());
    c.builtMatrix_ = toBody;
    c.built_ = true;
    if (c.body_) markMassDirty(*c.body_);
}

void PhysicsEngine::refilterChangedLayers() {
    bool any = false;
    for (Collider2D* c : colliders_) {
        if (!c) continue;
        int layer = c->gameObject().layer();
        if (layer == c->builtLayer_) continue;
        c->builtLayer_ = layer;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        any = true;
    }
    if (any) findNewContacts();
}

void PhysicsEngine::applyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    float m0 = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        // With density 1 the mass is the area, so shapes weigh in by size. Areas 1 at (0, 0) and 3
        // at (4, 0) put the centre at (3, 0); a set mass of 8 then doubles the inertia, as 8 / 4 =
        // 2.
        f->GetShape()->ComputeMass(&md, 1.0f);
        m0 += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData data;
    data.mass = rb.mass_;
    if (m0 > 0) {
        data.center = (1.0f / m0) * center;
        data.I = inertia * (rb.mass_ / m0);  // the shapes' inertia, scaled to the set mass
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    rb.body_->SetMassData(&data);
}

void PhysicsEngine::syncJoints(bool full) {
    for (Joint2D* j : joints_) {
        if (!j->live_) continue;
        Rigidbody2D* own = j->gameObject().getComponent<Rigidbody2D>();
        Rigidbody2D* other = j->connectedBody();
        b2Body* a = own ? own->body_ : nullptr;
        b2Body* b = other ? other->body_ : nullptr;
        // Between two bodies that cannot move there is nothing to solve, and Box2D would divide
        // by their zero mass; the joint waits until one of them is dynamic again.
        bool neitherMoves =
            a && b && a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody;
        if (!a || !b || a == b || neitherMoves) {
            releaseJoint(*j);
            continue;
        }
        // Box2D fixes a joint's bodies when it is made, so other bodies need a new joint, as do
        // moved anchors. Anchors are compared on full passes, when some transform may have moved.
        if (j->joint_ && (j->dirty_ || j->joint_->GetBodyA() != a || j->joint_->GetBodyB() != b ||
                          (full && j->anchorsMoved())))
            releaseJoint(*j);
        j->dirty_ = false;
        if (!j->joint_) {
            j->joint_ = j->createJoint(b2_, *a, *b);
            if (j->joint_) j->joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
        }
        // On each sync, and with joint_ set, as refreshJoint in SpringJoint2D relies on it.
        if (j->joint_) j->refreshJoint();
    }
}

// ---- step ---------------------------------------------------------------------------------

void PhysicsEngine::holdFrozenAxes(bool afterStep) {
    // Runs before the step, to drop motion set on a frozen axis, and after it, to drop what the
    // solver added.
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->constraints_ || !rb->body_ || !rb->body_->IsEnabled()) continue;
        // Box2D's fixed rotation still turns a body by a spin set on it.
        if (rb->constraints_ & kFreezeRotation) rb->body_->SetAngularVelocity(0);
        if (!(rb->constraints_ & kFreezePosition)) continue;
        bool fx = rb->constraints_ & kFreezePositionX, fy = rb->constraints_ & kFreezePositionY;
        b2Vec2 v = rb->body_->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        rb->body_->SetLinearVelocity(v);
        if (!afterStep) continue;
        b2Vec2 p = rb->body_->GetPosition();
        // bodyPosition_ is still the pose from before the step, as writeBack runs later: with x
        // frozen, a body going from (2, 5) to (2.1, 4.8) is put at (2, 4.8).
        if (fx) p.x = rb->bodyPosition_.x;
        if (fy) p.y = rb->bodyPosition_.y;
        rb->body_->SetTransform(p, rb->body_->GetAngle());
    }
}

void PhysicsEngine::writeBack() {
    bool moved = false;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        Vec2 p = fromB2(b->GetPosition());
        float angle = b->GetAngle();
        if (p.x == rb->bodyPosition_.x && p.y == rb->bodyPosition_.y && angle == rb->bodyAngle_)
            continue;
        Transform& t = rb->transform();
        t.setPosition(Vec3(p, t.position().z));
        t.setEulerZ(angle * kRadToDeg);
        // Read back from the transform, because the trip through the parents can round: syncBody
        // compares with this value, while the body's own numbers are kept beside it for the next
        // writeBack.
        ObjectFrame f = frameOf(t);
        rb->syncedPosition_ = f.position();
        rb->syncedRotation_ = f.rotation;
        rb->bodyPosition_ = p;
        rb->bodyAngle_ = angle;
        moved = true;
    }
    // Our own writes need no sync; anything carried by a moved body does: then the next sync
    // looks at everything that moved since the one before this step.
    if (!moved || followerCount_ == 0) {
        syncedTransformEpoch_ = world_.transformEpoch();
        syncedPhysicsEpoch_ = world_.physicsEpoch();
    }
}

void PhysicsEngine::step(float dt) {
    sync();
    holdFrozenAxes(false);
    b2_.Step(dt, velocityIterations, positionIterations);
    holdFrozenAxes(true);
    writeBack();
    // Last, so that callbacks see the new transforms; what they move or switch is taken up by the
    // next sync.
    contacts_.afterStep();
}

}  // namespace hh::detail
