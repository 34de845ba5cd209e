/*
 * Makes a body float by changing its gravity scale from its height over the water line. The
 * trigger events find the zone's kind, record its surface in WaterLine and keep the Inwater flags;
 * frameStep() reads both and sets the scale. Currents act apart from this, as impulses from
 * onTriggerStay(). Without a Rigidbody2D, found in start(), neither has an effect.
 */
#include "FloatingOBJ.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

void FloatingOBJ::visitFields(FieldVisitor& v) {
    v.field("My_RB", My_RB);
    v.field("Force_Power", Force_Power);
    v.field("WaterLine", WaterLine);
    v.field("GravityScale", GravityScale);
    v.field("VertialLine", VertialLine);
    v.field("Inwater1", Inwater1);
    v.field("Inwater2", Inwater2);
    v.field("Inwater3", Inwater3);
    v.field("FloatPower", FloatPower);
}

void FloatingOBJ::start() {
    My_RB = gameObject().getComponent<Rigidbody2D>();
    // Replaces whatever value the field held before.
    GravityScale = 4;
}

int FloatingOBJ::waterKind(const Collider2D& zone) {
    const GameObject& o = zone.gameObject();
    if (o.compareTag("Shui")) return 1;
    if (o.compareTag("Shui2")) return 2;
    if (o.compareTag("Shui3")) return 3;
    return 0;
}

void FloatingOBJ::takeWaterLine(const Collider2D& zone) {
    // Position plus half the height gives the top edge: a zone at y 2 with extents.y 3 has its
    // surface at 5.
    WaterLine = zone.transform().position().y + zone.bounds().extents.y;
}

void FloatingOBJ::onTriggerEnter(Collider2D& other) {
    if (waterKind(other)) takeWaterLine(other);
}

void FloatingOBJ::onTriggerStay(Collider2D& other) {
    int kind = waterKind(other);
    if (!kind) return;
    takeWaterLine(other);
    bool* flags[] = {&Inwater1, &Inwater2, &Inwater3};
    // Setting one flag clears the other two, so passing straight from one kind of water to another
    // doesn't leave two set.
    if (!*flags[kind - 1])
        for (int i = 0; i < 3; ++i) *flags[i] = i == kind - 1;
    Rigidbody2D* rb = My_RB.get();
    if (!rb) return;
    if (kind == 2) rb->addForce({Force_Power, 0}, ForceMode2D::Impulse);
    if (kind == 3) rb->addForce({-Force_Power, 0}, ForceMode2D::Impulse);
}

void FloatingOBJ::onTriggerExit(Collider2D& other) {
    switch (waterKind(other)) {
        case 1:
            Inwater1 = false;
            break;
        case 2:
            Inwater2 = false;
            break;
        case 3:
            Inwater3 = false;
            break;
        default:
            break;
    }
}

void FloatingOBJ::frameStep() {
    Rigidbody2D* rb = My_RB.get();
    if (!rb) return;
    // Negative below the surface, which makes the scale negative and the pull upward. At d = −2
    // with FloatPower 1 and GravityScale 4, still water gives 4 × (1.5 × −2) = −12 and a current
    // −8; out of water the scale is 4.
    float d = rb->position().y - WaterLine;
    int inside = int(Inwater1) + int(Inwater2) + int(Inwater3);
    // With two or more flags set the body keeps the scale it had.
    if (inside >= 2) return;
    float scale = GravityScale;
    if (Inwater1)
        scale = FloatPower * GravityScale * (1.5f * d);
    else if (inside == 1)
        scale = d * GravityScale * FloatPower;
    if (rb->gravityScale() != scale) rb->setGravityScale(scale);
}

}  // namespace hh
