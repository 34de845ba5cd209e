/*
 * Gives the physics tests a fixture that owns a World, builds objects in it and records what they
 * hear as plain strings. Objects made by box() carry a ContactLog that appends to the fixture's
 * events vector, and body() adds a Rigidbody2D to such an object. A test places its objects, calls
 * step(), then compares what take() hands over, which also empties the log for the next round.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::physics_test {

// Writes every physics event it hears as "<own object> <event> <other collider's object>".
class ContactLog final : public Component {
    HH_COMPONENT(ContactLog)
  public:
    explicit ContactLog(std::vector<std::string>& out) : out_(out) {}
    void onTriggerEnter(Collider2D& other) override { note("enter", other); }
    void onTriggerStay(Collider2D& other) override { note("stay", other); }
    void onTriggerExit(Collider2D& other) override { note("exit", other); }
    void onCollisionEnter(const Collision2D& c) override { note("hit", *c.collider); }

  private:
    void note(const char* what, Collider2D& other) {
        out_.push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    std::vector<std::string>& out_;
};

// A World in its own temporary folder, zero gravity unless a test sets it, and helpers that
// build the few kinds of object the tests need.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : folder_(makeFolder()), world(options(folder_)) { physics().setGravity({0, 0}); }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~PhysicsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    PhysicsWorld& physics() { return PhysicsWorld::of(world); }
    // Each frame is as long as one fixed step, so count frames advance the physics by count steps.
    void step(int count = 1) { world.runFrames(count, world.time().fixedDeltaTime()); }
    // The events heard since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    // The position is local, so with a parent it is an offset: a child at {-5, 0} under a body at
    // {5, 0} sits at the world origin.
    GameObject& box(const std::string& name, Vec2 at, Vec2 size, bool trigger,
                    Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setLocalPosition(Vec3(at));
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize(size);
        c.setTrigger(trigger);
        o.addComponent<ContactLog>(events);
        return o;
    }
    GameObject& body(const std::string& name, Vec2 at, Vec2 size, bool trigger = false,
                     BodyType type = BodyType::Dynamic) {
        GameObject& o = box(name, at, size, trigger);
        o.addComponent<Rigidbody2D>().setBodyType(type);
        return o;
    }

    // Every ContactLog holds a reference to this vector. Members are destroyed in reverse order,
    // so declaring it ahead of world keeps it alive until the components are gone.
    std::vector<std::string> events;

  private:
    static std::filesystem::path makeFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("hh-physics-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        // A slash, as in the names of parameterized tests, would otherwise split the name into
        // nested folders.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return std::filesystem::temp_directory_path() / name;
    }
    static WorldOptions options(const std::filesystem::path& folder) {
        WorldOptions o;
        o.dataFolder = folder / "data";
        o.preferencesFile = folder / "prefs.json";
        return o;
    }

    std::filesystem::path folder_;

  protected:
    World world;
};

}  // namespace hh::physics_test
