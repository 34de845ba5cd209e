// One fixed step of a level-sized World: 40 walking, jumping characters (each with a trigger
// child, like the hammer zone), 300 static tiles and 50 trigger zones, through our engine and the
// same level in Box2D alone, stepped in turn in one run. Each case reports both step times and
// their ratio (our overhead); the run ends with a SUMMARY line.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "SummaryReporter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {
namespace {

constexpr int kCharacters = 40;
constexpr int kTiles = 300;
constexpr int kZones = 50;

// Walks back and forth and jumps now and then, and counts the events it hears.
class Walker final : public Component {
    HH_COMPONENT(Walker)
  public:
    explicit Walker(int seed) : phase_(seed) {}
    void awake() override { body_ = gameObject().getComponent<Rigidbody2D>(); }
    void fixedStep() override {
        ++phase_;
        float dir = (phase_ / 100) % 2 ? 1.0f : -1.0f;
        Vec2 v = body_->velocity();
        body_->setVelocity({5 * dir, v.y});
        if (phase_ % 70 == 0) body_->addForce({0, 12}, ForceMode2D::Impulse);
    }
    void onTriggerEnter(Collider2D&) override { ++events; }
    void onTriggerStay(Collider2D&) override { ++events; }
    void onTriggerExit(Collider2D&) override { ++events; }
    long events = 0;

  private:
    Rigidbody2D* body_ = nullptr;
    int phase_;
};

struct Level {
    std::filesystem::path folder;
    std::unique_ptr<World> world;
    GameObject* camera = nullptr;

    Level() {
        folder = std::filesystem::temp_directory_path() /
                 ("hh-physics-bench-" + std::to_string(::getpid()));
        WorldOptions o;
        o.dataFolder = folder / "data";
        o.preferencesFile = folder / "prefs.json";
        world = std::make_unique<World>(o);
        PhysicsWorld::of(*world);  // gravity (0, -9.81)
        camera = &world->createObject("Main Camera");

        GameObject& map = world->createObject("Map");
        for (int i = 0; i < kTiles; ++i) {  // three floors of 100 tiles, walled at both ends
            GameObject& tile = world->createObject("Tile", &map.transform());
            int row = i / 100, col = i % 100;
            bool wall = col == 0 || col == 99;
            tile.transform().setLocalPosition({col - 50.0f, row * 8.0f + (wall ? 1.0f : 0), 0});
            tile.addComponent<BoxCollider2D>().setSize({1, wall ? 3.0f : 1.0f});
        }
        for (int i = 0; i < kZones; ++i) {
            GameObject& zone = world->createObject("Zone", &map.transform());
            zone.setTag(i % 2 ? "Feng" : "Shui");
            zone.transform().setLocalPosition({(i % 17) * 5.5f - 45, (i % 3) * 8.0f + 1.5f, 0});
            auto& c = zone.addComponent<BoxCollider2D>();
            c.setSize({3, 2});
            c.setTrigger(true);
        }
        for (int i = 0; i < kCharacters; ++i) {
            GameObject& hero = world->createObject("Player");
            hero.setTag("Player");
            hero.setLayer(8);
            hero.transform().setPosition(Vec2{(i % 14) * 6.5f - 44, (i % 3) * 8.0f + 1.2f});
            hero.addComponent<BoxCollider2D>().setSize({0.6f, 0.9f});
            auto& rb = hero.addComponent<Rigidbody2D>();
            rb.setGravityScale(4);
            rb.setFreezeRotation(true);
            hero.addComponent<Walker>(i * 13);
            GameObject& hammer = world->createObject("HammerObj", &hero.transform());
            hammer.setLayer(12);
            hammer.transform().setLocalPosition({0.5f, 0, 0});
            auto& h = hammer.addComponent<BoxCollider2D>();
            h.setSize({0.8f, 0.8f});
            h.setTrigger(true);
        }
        world->runFrames(100, 0.02);  // settle
    }
    ~Level() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// The same level in Box2D alone, as a program using it directly would run it: the walking logic
// sets the bodies' velocities, a contact listener counts trigger enters and exits, and a pass over
// the contact list counts the stays.
struct RawLevel : b2ContactListener {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> heroes;
    std::vector<b2Fixture*> hammers;
    std::vector<int> phases;
    long events = 0;

    static b2Fixture* box(b2Body* body, float w, float h, b2Vec2 centre, bool sensor) {
        b2PolygonShape shape;
        shape.SetAsBox(w / 2, h / 2, centre, 0);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = 0.4f;
        def.density = 0;
        def.isSensor = sensor;
        return body->CreateFixture(&def);
    }
    static b2Body* staticBody(b2World& world, b2Vec2 at) {
        b2BodyDef def;
        def.position = at;
        return world.CreateBody(&def);
    }

    // Bodies and fixtures are made in the order our engine makes them (the characters' bodies as
    // their components arrive, every shape at the first step), so that Box2D's lists and trees
    // come out the same and only the engine around it differs.
    RawLevel() {
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        for (int i = 0; i < kCharacters; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = {(i % 14) * 6.5f - 44, (i % 3) * 8.0f + 1.2f};
            def.gravityScale = 4;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.angularDamping = 0.05f;
            heroes.push_back(world.CreateBody(&def));
            phases.push_back(i * 13);
        }
        for (int i = 0; i < kTiles; ++i) {
            int row = i / 100, col = i % 100;
            bool wall = col == 0 || col == 99;
            b2Body* tile = staticBody(world, {col - 50.0f, row * 8.0f + (wall ? 1.0f : 0)});
            box(tile, 1, wall ? 3.0f : 1.0f, {0, 0}, false);
        }
        for (int i = 0; i < kZones; ++i) {
            b2Body* zone = staticBody(world, {(i % 17) * 5.5f - 45, (i % 3) * 8.0f + 1.5f});
            box(zone, 3, 2, {0, 0}, true);
        }
        for (b2Body* hero : heroes) {
            box(hero, 0.6f, 0.9f, {0, 0}, false);
            hammers.push_back(box(hero, 0.8f, 0.8f, {0.5f, 0}, true));
            setMass(hero);
        }
        for (int i = 0; i < 100; ++i) step();  // settle
    }

    // A mass of 1 at the centre of the body's shapes, as our bodies have it.
    static void setMass(b2Body* body) {
        float total = 0, inertia = 0;
        b2Vec2 centre(0, 0);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData part;
            f->GetShape()->ComputeMass(&part, 1.0f);
            total += part.mass;
            centre += part.mass * part.center;
            inertia += part.I;
        }
        b2MassData mass;
        mass.mass = 1;
        mass.center = (1.0f / total) * centre;
        mass.I = inertia / total;
        body->SetMassData(&mass);
    }

    static bool trigger(b2Contact* c) {
        return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    }
    static int heroSides(b2Contact* c) {
        return (c->GetFixtureA()->GetBody()->GetType() == b2_dynamicBody) +
               (c->GetFixtureB()->GetBody()->GetType() == b2_dynamicBody);
    }
    void BeginContact(b2Contact* c) override {
        if (trigger(c)) events += heroSides(c);
    }
    void EndContact(b2Contact* c) override {
        if (trigger(c)) events += heroSides(c);
    }

    // Flips every hammer to the other side of its character in place, with what that takes for
    // the same outcome: the broad phase told now (so new partners meet in this step) and the
    // body's centre of mass moved with its shapes.
    void flipHammers() {
        for (b2Fixture* f : hammers) {
            auto* shape = static_cast<b2PolygonShape*>(f->GetShape());
            const float x = -shape->m_centroid.x;
            shape->SetAsBox(0.4f, 0.4f, {x, 0}, 0);
            b2Body* hero = f->GetBody();
            hero->SetTransform(hero->GetPosition(), hero->GetAngle());
            setMass(hero);
        }
    }

    void step() {
        for (size_t i = 0; i < heroes.size(); ++i) {
            int& phase = phases[i];
            ++phase;
            float dir = (phase / 100) % 2 ? 1.0f : -1.0f;
            b2Vec2 v = heroes[i]->GetLinearVelocity();
            heroes[i]->SetLinearVelocity({5 * dir, v.y});
            if (phase % 70 == 0) heroes[i]->ApplyLinearImpulseToCenter({0, 12}, true);
        }
        world.Step(0.02f, 8, 3);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && trigger(c)) events += heroSides(c);
    }
};

// CPU time of this thread: on a shared machine the wall clock also counts other programs' turns.
double threadMicros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Steps both levels in turn, `change` first on each, and reports both step times (thread CPU
// time) and their ratio.
template <class OurChange, class RawChange>
void stepBoth(benchmark::State& state, Level& ours, RawLevel& raw, OurChange ourChange,
              RawChange rawChange) {
    double ourTime = 0, rawTime = 0;
    for (auto _ : state) {
        const double t0 = threadMicros();
        ourChange();
        ours.world->runFrame(0.02);
        const double t1 = threadMicros();
        rawChange();
        raw.step();
        const double t2 = threadMicros();
        ourTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    // The two levels hear about as many trigger events: the same scene in both.
    long ourEvents = 0;
    for (Walker* w : ours.world->findAll<Walker>()) ourEvents += w->events;
    state.counters["ours_events"] = static_cast<double>(ourEvents);
    state.counters["box2d_events"] = static_cast<double>(raw.events);
    state.counters["ours_us"] = ourTime / n;
    state.counters["box2d_us"] = rawTime / n;
    state.counters["ratio"] = rawTime > 0 ? ourTime / rawTime : 0;
}

// Only the simulated bodies moved: the pre-step sync has nothing to look at.
void BM_StepStaticCamera(benchmark::State& state) {
    Level level;
    RawLevel raw;
    stepBoth(
        state, level, raw, [] {}, [] {});
}
BENCHMARK(BM_StepStaticCamera)->Unit(benchmark::kMicrosecond);

// Something else in the scene moves every frame (a camera); Box2D alone has nothing to do for it.
void BM_StepMovingCamera(benchmark::State& state) {
    Level level;
    RawLevel raw;
    float x = 0;
    stepBoth(
        state, level, raw,
        [&] {
            x += 0.01f;
            level.camera->transform().setPosition(Vec2{x, 0});
        },
        [] {});
}
BENCHMARK(BM_StepMovingCamera)->Unit(benchmark::kMicrosecond);

// Every character turns round each step: its hammer zone moves to the other side. Box2D alone
// moves the sensor's shape in place.
void BM_StepFacingFlips(benchmark::State& state) {
    Level level;
    RawLevel raw;
    std::vector<Transform*> heroes;
    for (GameObject* o : level.world->roots())
        if (o->compareTag("Player")) heroes.push_back(&o->transform());
    float sx = 1;
    stepBoth(
        state, level, raw,
        [&] {
            sx = -sx;
            for (Transform* t : heroes) t->setLocalScale({sx, 1, 1});
        },
        [&] { raw.flipHammers(); });
}
BENCHMARK(BM_StepFacingFlips)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh

int main(int argc, char** argv) {
    return hh::bench::runWithSummary("physics_bench", argc, argv);
}
