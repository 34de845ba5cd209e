/*
 * Turns the move settings of an item's record into looping animations. motionOf reads seven slots
 * in a row, starting where moveSetSlot puts them for the kind, and gives a travel vector with its
 * time and a turning rate. makeMovingWrapper then nests two objects, the outer one travelling and
 * the inner one turning, each with a clip of its own that playLoop adds to the world's library and
 * starts by name.
 */
#include "MovingItem.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "level/objects/RotatingOBJ.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::editor {

namespace {

constexpr float kTurnStep = 30;  // degrees per second per unit of rotation speed

// Index of the first slot of the kind's move set, or -1 when it has none. For \"111\" the set
// starts at 1 because slot 0 holds the width that buildPlayLevel reads.
int moveSetSlot(std::string_view kind) {
    if (kind == "100" || kind == "101" || kind == "102" || kind == "103") return 0;
    if (kind == "000" || kind == "111") return 1;
    if (kind == "104" || kind == "105" || kind == "106" || kind == "108") return 2;
    if (kind == "107") return 3;
    return -1;
}

Vec2 directionOf(int choice) {
    switch (choice) {
        case 0:
            return {0, 1};
        case 1:
            return {0, -1};
        case 2:
            return {-1, 0};
        default:
            return {1, 0};
    }
}

AnimKey key(float time, float a, float b = 0) {
    AnimKey k;
    k.time = time;
    k.value[0] = a;
    k.value[1] = b;
    return k;
}

void playLoop(World& world, GameObject& object, AnimationClip clip) {
    // Copied before the clip is moved into the library, since the component still needs the name
    // afterwards.
    const std::string name = clip.name;
    world.service<AnimationLibrary>().add(std::move(clip));
    auto& loop = object.addComponent<Animation>();
    loop.addClip(name);
    loop.play(name);
}

}  // namespace

std::optional<Motion> motionOf(std::string_view kind, const SlotValues& slots) {
    const int s = moveSetSlot(kind);
    if (s < 0) return std::nullopt;
    Motion m;
    const int cells = std::abs(slots[s + 2]);
    const int speed = std::abs(slots[s + 3]);
    // Travel needs its toggle on and both numbers nonzero, which also keeps the division below
    // from dividing by zero. Signs were dropped above, so the direction comes from slot s + 1
    // alone.
    if (slots[s] == 0 && cells > 0 && speed > 0) {
        m.travel = directionOf(slots[s + 1]) * (static_cast<float>(cells) * kCellSize);
        // Speed counts cells per second: 6 cells at speed 3 take 2 seconds each way.
        m.travelSeconds = static_cast<float>(cells) / static_cast<float>(speed);
    }
    // A speed of 3 with slot s + 5 at 1 gives -90 degrees per second, a full clockwise turn in 4
    // seconds.
    if (slots[s + 4] == 0 && slots[s + 6] != 0)
        m.degreesPerSecond = (slots[s + 5] == 1 ? -kTurnStep : kTurnStep) *
                             static_cast<float>(std::abs(slots[s + 6]));
    if (m.travelSeconds == 0 && m.degreesPerSecond == 0) return std::nullopt;
    return m;
}

Transform& makeMovingWrapper(World& world, Transform& parent, int layer, int x, int y,
                             const Motion& motion) {
    // Layer and cell keep the clip names apart in the shared library, and the prefixes separate an
    // item's two clips.
    const std::string id = std::to_string(layer) + cellKey(x, y);
    GameObject& mover = world.createObject("EdMove_" + id, &parent);
    const CellCentre c = cellCentre(x, y);
    mover.transform().setLocalPosition(Vec3{c.x, c.y, 0});
    mover.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    GameObject& turner = world.createObject("Turn", &mover.transform());
    if (motion.travelSeconds > 0) {
        AnimationClip clip;
        clip.name = mover.name();
        // There and back: 2 seconds each way make a 4 second clip with the far key at 2. The last
        // key repeats the first, so the loop closes without a jump.
        clip.length = 2 * motion.travelSeconds;
        clip.wrap = WrapMode::Loop;
        AnimCurve path;
        path.property = AnimProperty::Position;
        // The keys are positions in the parent's frame, like the local position set above, so the
        // cell centre is added to the travel.
        const Vec2 far{c.x + motion.travel.x, c.y + motion.travel.y};
        path.keys = {key(0, c.x, c.y), key(motion.travelSeconds, far.x, far.y),
                     key(clip.length, c.x, c.y)};
        clip.curves.push_back(std::move(path));
        playLoop(world, mover, std::move(clip));
    }
    if (motion.degreesPerSecond != 0) {
        AnimationClip clip;
        clip.name = "EdTurn_" + id;
        clip.length = 360 / std::abs(motion.degreesPerSecond);
        clip.wrap = WrapMode::Loop;
        AnimCurve turn;
        turn.property = AnimProperty::Rotation;
        // A whole turn ends at the angle it began with, so the loop runs on smoothly. The length
        // uses the absolute rate, which leaves the direction to the sign here.
        turn.keys = {key(0, 0), key(clip.length, motion.degreesPerSecond > 0 ? 360.f : -360.f)};
        clip.curves.push_back(std::move(turn));
        playLoop(world, turner, std::move(clip));
    }
    // Registered with the board like the levels' windmills, so the hook finds its parts.
    mover.addComponent<RotatingOBJ>();
    return turner.transform();
}

}  // namespace hh::editor
