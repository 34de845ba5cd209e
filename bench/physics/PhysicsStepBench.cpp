// One fixed step of a level-sized World: 40 walking, jumping characters (each with a trigger
// child, like the hammer zone), 300 static tiles and 50 trigger zones.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>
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

void report(benchmark::State& state) {
    state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["per_body"] =
        benchmark::Counter(double(state.iterations()) * kCharacters,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Only the simulated bodies moved: the pre-step sync has nothing to look at.
void BM_FixedStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.world->runFrame(0.02);
    report(state);
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

// Something else in the scene moves every frame (a camera): every step re-checks every
// collider against its transform.
void BM_FixedStepSceneMoving(benchmark::State& state) {
    Level level;
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        level.camera->transform().setPosition(Vec2{x, 0});
        level.world->runFrame(0.02);
    }
    report(state);
}
BENCHMARK(BM_FixedStepSceneMoving)->Unit(benchmark::kMicrosecond);

// Every character flips its facing each step: each flip rebuilds two fixtures.
void BM_FixedStepFacingFlips(benchmark::State& state) {
    Level level;
    std::vector<Transform*> heroes;
    for (GameObject* o : level.world->roots())
        if (o->compareTag("Player")) heroes.push_back(&o->transform());
    float sx = 1;
    for (auto _ : state) {
        sx = -sx;
        for (Transform* t : heroes) t->setLocalScale({sx, 1, 1});
        level.world->runFrame(0.02);
    }
    report(state);
}
BENCHMARK(BM_FixedStepFacingFlips)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh

BENCHMARK_MAIN();
