/*
 * Runs several Worlds side by side in one process and checks that equal inputs give bit-equal
 * results and that no World affects another. Each World gets its own data folder, is filled with
 * the same objects and is advanced frame by frame. The pile runs are compared through a hash of
 * the root transforms, the independence test through positions, settings and a shared event list.
 */
#include <bit>
#include <cstring>
#include <memory>

#include "PhysicsTestKit.h"
#include "platform/physics/PolygonCollider2D.h"

namespace hh::physics_test {
namespace {

// A small level: a floor, a ramp and a pile of boxes and balls dropped onto it.
void buildPile(World& world, float nudge) {
    PhysicsWorld::of(world).setGravity({0, -9.81f});
    GameObject& floor = world.createObject("Floor");
    floor.addComponent<BoxCollider2D>().setSize({30, 1});
    GameObject& ramp = world.createObject("Ramp");
    ramp.transform().setPosition(Vec2{-4, 1});
    ramp.addComponent<PolygonCollider2D>().setPoints({{-3, 0}, {3, 0}, {3, 2}});
    for (int i = 0; i < 24; ++i) {
        GameObject& o = world.createObject("Piece" + std::to_string(i));
        // Two rows of twelve pieces: piece 13 starts at x = -6 + 0.55 × 1 = -5.45 and y = 4 + 1.1
        // = 5.1. Only piece 0 takes the nudge, so a single start position differs between the
        // runs.
        o.transform().setPosition(
            Vec2{-6.0f + 0.55f * (i % 12) + (i == 0 ? nudge : 0), 4.0f + 1.1f * (i / 12)});
        o.transform().setLocalEulerZ(7.0f * i);
        auto& rb = o.addComponent<Rigidbody2D>();
        rb.setGravityScale(4);
        // Every third piece is a ball, which makes 8 balls and 16 boxes.
        if (i % 3 == 0)
            o.addComponent<CircleCollider2D>().setRadius(0.25f);
        else
            o.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    }
}

uint64_t transformHash(const World& world) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bits
    auto mix = [&h](float f) {
        // Hashing the bits instead of rounded values makes a difference in the last binary digit
        // count, and even 0 and -0 differ.
        uint32_t bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    // The order of the roots enters the hash, so Worlds compare equal only if they list their
    // objects in the same order. Children are not visited; every piece of the pile is a root.
    for (GameObject* o : world.roots()) {
        Vec3 p = o->transform().position();
        mix(p.x);
        mix(p.y);
        mix(o->transform().worldRotationRaw());
    }
    return h;
}

class Worlds : public PhysicsTest {
  protected:
    std::unique_ptr<World> another() {
        WorldOptions o;
        // The process id keeps parallel test runs apart, and the counter keeps the Worlds of one
        // test apart.
        o.dataFolder =
            std::filesystem::temp_directory_path() /
            ("hh-physics-other-" + std::to_string(::getpid()) + "-" + std::to_string(others_++));
        o.preferencesFile = o.dataFolder / "prefs.json";
        folders_.push_back(o.dataFolder);
        return std::make_unique<World>(o);
    }
    // The Worlds are locals of the test body, so they are gone before their folders are removed
    // here. The error_code overload reports a failed removal without throwing out of the
    // destructor.
    ~Worlds() override {
        for (auto& f : folders_) {
            std::error_code ec;
            std::filesystem::remove_all(f, ec);
        }
    }

  private:
    int others_ = 0;
    std::vector<std::filesystem::path> folders_;
};

TEST_F(Worlds, SameInputsGiveTheSameTransformsAfterManySteps) {
    auto a = another(), b = another(), c = another();
    buildPile(*a, 0);
    buildPile(*b, 0);
    buildPile(*c, 0.001f);  // a millimetre apart
    uint64_t start = transformHash(*a);
    // The Worlds take turns frame by frame, so state leaking from one into another would upset the
    // match. The 300 frames make 6 s.
    for (int i = 0; i < 300; ++i) {
        a->runFrame(0.02);
        b->runFrame(0.02);
        c->runFrame(0.02);
    }
    // Without this check, two Worlds in which nothing moved would pass as equal.
    EXPECT_NE(transformHash(*a), start);  // things moved
    EXPECT_EQ(transformHash(*a), transformHash(*b));
    EXPECT_NE(transformHash(*a), transformHash(*c));
}

TEST_F(Worlds, TwoWorldsStepIndependently) {
    auto a = another(), b = another();
    for (World* w : {a.get(), b.get()}) {
        GameObject& o = w->createObject("Hero");
        o.addComponent<BoxCollider2D>();
        o.addComponent<Rigidbody2D>();
        GameObject& zone = w->createObject("Zone");
        zone.transform().setPosition(Vec2{0, -3});
        zone.addComponent<BoxCollider2D>().setTrigger(true);
        zone.addComponent<ContactLog>(events);
    }
    PhysicsWorld::of(*a).setGravity({0, -20});
    PhysicsWorld::of(*b).setLayerCollision(0, 0, false);
    // The frame counts differ on purpose: a runs for 1 s and falls about 20 / 2 = 10, past the
    // zone at -3, while b runs for 0.2 s and falls about 0.2.
    a->runFrames(50, 0.02);
    b->runFrames(10, 0.02);
    float ya = a->find("Hero")->transform().position().y;
    float yb = b->find("Hero")->transform().position().y;
    EXPECT_LT(ya, -5);
    EXPECT_NEAR(yb, -9.81f * 0.2f * 0.2f / 2, 0.05f);
    EXPECT_TRUE(PhysicsWorld::of(*a).layersCollide(0, 0));
    EXPECT_EQ(PhysicsWorld::of(*b).gravity().y, -9.81f);
    // Only the first World's zone met its hero; the second's layer 0 meets nothing.
    EXPECT_THAT(events, ::testing::Contains("Zone enter Hero"));
    // Both zones write into the same list, so the count covers both Worlds.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Zone enter Hero"), 1);
}

}  // namespace
}  // namespace hh::physics_test
