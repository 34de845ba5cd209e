/*
 * Checks that a character's state record, a table of named fields in stream order, survives the
 * way from one character through a StreamWriter's slots and a StreamReader into another. Values go
 * in and come back by name through sim::setFields and sim::readFields, so the table itself decides
 * what is compared. The body and transform views are fed slots in the same manner, including
 * values they have to ignore. The last two tests go wider: one reads a record written by the load
 * generator, the other plays a two-player scenario and compares the owner with its copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "WalkingCharacter.h"
#include "character/model/PlayerController.h"
#include "character/net/BodyReplicationView.h"
#include "character/net/CharacterStateStream.h"
#include "character/net/TransformSyncView.h"
#include "platform/core/World.h"
#include "sim/FieldAccess.h"
#include "sim/ScenarioRunner.h"

namespace hh::test {
namespace {

using nlohmann::json;
using records::FieldKind;

// A value of the field's kind that no field of the character holds by default.
json sampleValue(const records::RecordField& f, int i) {
    // The index sets neighbours of one number or text kind apart: i = 3 gives 103 as Int and [3.5,
    // -3.25] as Float2. Fractions are multiples of 0.25, which a float holds exactly, so the
    // comparison after the trip needs no tolerance.
    switch (f.kind) {
        case FieldKind::Bool:
            return true;
        case FieldKind::Int:
            return 100 + i;
        case FieldKind::Enum:
            // The last enumerator is the highest number a reader may still accept; the count
            // itself is already out of range.
            return f.enumCount - 1;
        case FieldKind::Float:
            return 0.25 + i;
        case FieldKind::Float2:
        case FieldKind::Centi2:
            return json::array({i + 0.5, -i - 0.25});
        case FieldKind::Float3:
            return json::array({i + 0.5, -i - 0.25, 2.0});
        case FieldKind::Text:
        case FieldKind::NullableText:
            return "text" + std::to_string(i);
    }
    return nullptr;
}

// Adds up the slots of the fields ahead of the named one. A field's index would not do, since a
// vector fills several slots and pushes everything after it back.
size_t firstSlotOf(std::string_view name) {
    size_t slot = 0;
    for (const records::RecordField& f : records::kCharacterState) {
        if (f.name == name) return slot;
        slot += records::slotCount(f.kind);
    }
    // A non-fatal failure, because the ASSERT macros cannot be used in a function that returns a
    // value. The test goes on with slot 0 but is marked failed.
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// Every field of the record travels into the character field of the same name: a binding that
// writes one field and reads another, or misses one, shows up here.
TEST(RecordTables, EveryStateFieldArrivesUnderItsName) {
    World world;
    PlayerController& from = world.createObject("a").addComponent<PlayerController>();
    PlayerController& to = world.createObject("b").addComponent<PlayerController>();
    json values = json::object();
    int i = 0;
    for (const records::RecordField& f : records::kCharacterState)
        values[f.name] = sampleValue(f, i++);
    EXPECT_TRUE(sim::setFields(from, values).empty());
    // The null flag travels with the record too, so it is set by hand here and checked on its own
    // after the read.
    from.GoupersonalOBJIDIsNull = false;

    net::StreamWriter writer;
    CharacterStateStream::write(from, writer);
    ASSERT_EQ(writer.slots().size(), CharacterStateStream::kSlotCount);
    net::StreamReader reader(writer.slots());
    CharacterStateStream::read(to, reader);
    // Nothing left over means the reader took exactly as many slots as the writer put in.
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_FALSE(to.GoupersonalOBJIDIsNull);
    for (const records::RecordField& f : records::kCharacterState) {
        // Compared with the json that was asked for, not with `from`, so a value lost while
        // setting the fields shows up as well.
        json got = sim::readFields(to.gameObject(), {std::string(f.name)})[f.name];
        EXPECT_EQ(got, values[f.name]) << f.name;
    }
}

// Values no copy of the game can hold are ignored, field by field: the field keeps what it had
// and the fields after it still read in step.
TEST(RecordTables, NonFiniteFloatsAndUnknownStatusesKeepThePreviousValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad slot to plant in an otherwise good record. slotInField counts from the field's own
    // first slot: 1 in gouzidian hits its second component.
    struct Case {
        const char* field;
        size_t slotInField;
        net::StreamSlot bad;
    };
    // The two My_Character rows with -1 and kPlayerStatusCount sit just outside both ends of the
    // valid range, 0 to kPlayerStatusCount - 1.
    const Case cases[] = {
        {"myspeedx", 0, {net::StreamSlot::Kind::Float, 0, nan, {}}},
        {"recovertime", 0, {net::StreamSlot::Kind::Float, 0, inf, {}}},
        {"ice_fill", 0, {net::StreamSlot::Kind::Float, 0, -inf, {}}},
        {"gouzidian", 1, {net::StreamSlot::Kind::Float, 0, nan, {}}},
        {"GouOBJ_Anchor", 0, {net::StreamSlot::Kind::Float, 0, inf, {}}},
        {"Mygouzi_Status", 0, {net::StreamSlot::Kind::Int, 99, 0, {}}},
        {"My_Character", 0, {net::StreamSlot::Kind::Int, -1, 0, {}}},
        {"My_Character", 0, {net::StreamSlot::Kind::Int, kPlayerStatusCount, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        World world;
        PlayerController& from = world.createObject("a").addComponent<PlayerController>();
        PlayerController& to = world.createObject("b").addComponent<PlayerController>();
        // What `to` holds before the read. Each value differs from the one `from` sends, such as
        // 1.5 against -6 for myspeedx, so a kept value cannot be mistaken for a received one. A
        // new case on another field needs an entry here.
        json previous = {{"myspeedx", 1.5},
                         {"recovertime", 2.5},
                         {"ice_fill", 0.75},
                         {"gouzidian", {1.0, 2.0, 3.0}},
                         {"GouOBJ_Anchor", {0.5, 0.5}},
                         {"Mygouzi_Status", 3},
                         {"My_Character", 4}};
        ASSERT_TRUE(sim::setFields(to, previous).empty());
        from.myspeedx = -6;
        from.recovertime = 1;
        from.ice_fill = 0.25f;
        from.gouzidian = {7, 8, 9};
        from.GouOBJ_Anchor = {-1, -1};
        from.Mygouzi_Status = Gouzi_Status::Gouzi_Shenchu;
        from.My_Character = Player_Status::Dizz;
        from.Zidan_Time = true;  // the last field: still read after the bad one
        net::StreamWriter writer;
        CharacterStateStream::write(from, writer);
        auto slots = writer.slots();
        // The bad value goes straight into the written slots, so the rest of the record stays just
        // as the writer made it.
        slots[firstSlotOf(c.field) + c.slotInField] = c.bad;
        net::StreamReader reader(slots);
        CharacterStateStream::read(to, reader);

        // The field is compared whole: with a NaN in its second slot gouzidian must stay {1, 2, 3}
        // and not become a mix such as {7, 2, 9}.
        json after = sim::readFields(to.gameObject(), {c.field});
        EXPECT_EQ(after[c.field], previous[c.field]);
        EXPECT_TRUE(to.Zidan_Time);
        // Shows that one bad field does not throw away the record: the good speed of -6 still
        // arrives, except where the speed itself was spoiled.
        if (std::string(c.field) != "myspeedx") {
            EXPECT_FLOAT_EQ(to.myspeedx, -6);
        }
        EXPECT_TRUE(std::isfinite(to.myspeedx) && std::isfinite(to.recovertime) &&
                    std::isfinite(to.ice_fill));
    }
}

TEST(RecordTables, TheViewsIgnoreNonFinitePositionsAndVelocities) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    World world;
    auto& view = world.createObject("body").addComponent<BodyReplicationView>();
    // The view reads the position pair first and the velocity pair second. This good state gives
    // it values to fall back on.
    net::StreamWriter good;
    good.writeCenti(net::Float2{1, 2});
    good.writeCenti(net::Float2{3, 4});
    net::StreamReader first(good.slots());
    view.read(first);
    ASSERT_TRUE(view.receivedPosition == Vec2(1, 2));

    // Any number but zero will do; it makes the reset to 0 by the next read visible.
    view.count = 50;
    net::StreamWriter bad;
    // One unusable half spoils its pair: {nan, 5} must leave the position at (1, 2), not (1, 5).
    bad.write(net::Float2{nan, 5});
    bad.write(net::Float2{6, inf});
    net::StreamReader second(bad.slots());
    view.read(second);
    EXPECT_TRUE(view.receivedPosition == Vec2(1, 2));
    EXPECT_TRUE(view.velocitytongbu == Vec2(3, 4));
    EXPECT_EQ(view.count, 0);  // a state came in all the same
    // Ignored values still use up their slots, otherwise whatever follows in the stream would be
    // read out of step.
    EXPECT_EQ(second.remaining(), 0u);

    // A first state without a usable position gives the copy nothing to follow.
    auto& fresh = world.createObject("fresh").addComponent<BodyReplicationView>();
    net::StreamReader third(bad.slots());
    fresh.read(third);
    EXPECT_FALSE(fresh.hasReceived);

    auto& sync = world.createObject("anchor").addComponent<TransformSyncView>();
    net::StreamWriter at;
    at.write(net::Float2{inf, 0});
    net::StreamReader fourth(at.slots());
    sync.readStream(fourth);
    EXPECT_FALSE(sync.hasReceived);
}

// The size comes with the body, never the facing: the copy keeps the sign of its width. Sizes no
// size step could make are ignored.
TEST(RecordTables, TheBodyViewCarriesTheSizeButNotTheFacing) {
    struct Case {
        net::Float2 sent;
        Vec3 before, after;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Row by row: the width takes the sent magnitude but keeps its own sign, so 1.3 on -1 gives
    // -1.3; the height takes the sent sign, and the depth follows the width's magnitude; then a
    // zero, a NaN and a far too large size each leave the whole scale alone.
    const Case cases[] = {
        {{1.3f, 1.3f}, {-1, 1, 1}, {-1.3f, 1.3f, 1.3f}},
        {{0.8f, -0.8f}, {1, 1, 1}, {0.8f, -0.8f, 0.8f}},
        {{0, 1}, {-1, 1, 1}, {-1, 1, 1}},
        {{nan, 1}, {1, 1, 1}, {1, 1, 1}},
        {{1, 1000}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sent.x << ", " << c.sent.y);
        World world;
        auto& view = world.createObject("body").addComponent<BodyReplicationView>();
        view.transform().setLocalScale(c.before);
        net::StreamWriter w;
        // Position and velocity have to come first, as the view takes the size from the third
        // pair.
        w.writeCenti(net::Float2{1, 2});
        w.writeCenti(net::Float2{0, 0});
        w.write(c.sent);
        net::StreamReader in(w.slots());
        view.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        Vec3 s = view.transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.after.x);
        EXPECT_FLOAT_EQ(s.y, c.after.y);
        EXPECT_FLOAT_EQ(s.z, c.after.z);
    }
    // The owner writes its size without the facing.
    World world;
    auto& owner = world.createObject("owner").addComponent<BodyReplicationView>();
    owner.transform().setLocalScale({-1.2f, 1.2f, 1.2f});
    net::StreamWriter w;
    owner.write(w);
    net::StreamReader in(w.slots());
    // Steps over the position and velocity, two floats each, to reach the size. The comma operator
    // runs the reads from left to right.
    in.readFloat(), in.readFloat(), in.readFloat(), in.readFloat();
    EXPECT_FLOAT_EQ(in.readFloat(), 1.2f);
    EXPECT_FLOAT_EQ(in.readFloat(), 1.2f);
}

// The load generator writes the game's own layout: a character reads a bot's record without
// leftovers and gets the controller's walking speed, at which the body moves.
TEST(RecordTables, TheBotsRecordIsTheGamesRecord) {
    World world;
    GameObject& object = world.createObject("remote");
    PlayerController& pc = object.addComponent<PlayerController>();
    // Both components sit on one object because the bot's record holds the character's state
    // followed by its body.
    auto& view = object.addComponent<BodyReplicationView>();
    net::StreamWriter w;
    bots::writeWalkingCharacter(w, 3, 0.37);
    net::StreamReader in(w.slots());
    // Both reads share one reader, so their order is the layout: the view starts at the slot where
    // the state record ended.
    CharacterStateStream::read(pc, in);
    view.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(pc.myspeedx, pc.speedx);
    EXPECT_EQ(pc.RandomID, "a1b2c3");
    EXPECT_TRUE(pc.Is_Actived);
    EXPECT_EQ(view.velocitytongbu.x, pc.myspeedx);
}

// Through the whole game: once the owner stands still, every copy of its character holds the
// owner's state record, field by field.
TEST(RecordTables, ARemoteCopyHoldsItsOwnersRecord) {
    std::string error;
    // Player 0 walks right from step 1 and lets go at step 20. The 40 steps that remain let it
    // come to rest and its last state reach player 1 before both dumps at step 60.
    auto scenario = sim::parseScenario(R"({"scene": "Playground", "players": 2, "steps": 60,
        "inputs": [{"step": 1, "player": 0, "call": "right"}, {"step": 20, "player": 0, "call": "none"}],
        "dumps": [{"step": 60, "player": 0, "object": "main", "fields": ["@stateRecord"]},
                  {"step": 60, "player": 1, "object": "remote:0:main", "fields": ["@stateRecord"]}]})",
                                       error);
    ASSERT_TRUE(scenario) << error;
    std::vector<json> lines;
    ASSERT_TRUE(sim::runScenario(
        *scenario, HH_CONTENT_DIR, [&](const json& line) { lines.push_back(line); }, error))
        << error;
    // One line per dump, in the order the scenario lists them: the owner's first, then the copy in
    // player 1's world.
    ASSERT_EQ(lines.size(), 2u);
    const json& owner = lines[0]["fields"];
    const json& remote = lines[1]["fields"];
    // Makes sure the dump covers the whole table before fields are looked up by name; a const json
    // must already hold the key.
    ASSERT_EQ(owner.size(), records::kCharacterState.size());
    for (const records::RecordField& f : records::kCharacterState)
        EXPECT_EQ(remote[f.name], owner[f.name]) << f.name;
    // Guards against a hollow pass in which two untouched default records agree.
    EXPECT_TRUE(owner["Is_Actived"].get<bool>());
}

}  // namespace
}  // namespace hh::test
