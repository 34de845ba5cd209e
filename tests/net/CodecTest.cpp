// The value codec, the stream record codec and session tickets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/protocol/ValueCodec.h"

namespace hh::net {
namespace {

TEST(ValueCodec, EveryTypeSurvivesTheTrip) {
    Value::Map props{{"地图", Value("森林运动会一")}, {"道具", Value(true)}};
    std::vector<Value> cases{Value(),
                             Value(false),
                             Value(int32_t{-7}),
                             Value(int32_t{INT32_MAX}),
                             Value(int64_t{5}),
                             Value(int64_t{1} << 40),
                             Value(1.5f),
                             Value(2.25),
                             Value("口令"),
                             Value(Bytes{std::string("\0\1\2", 3)}),
                             Value(Float2{1, -2}),
                             Value(Float3{1, 2, 3}),
                             Value::intArray({1, 0, 0, 0}),
                             Value::stringArray({"a", "", "c"}),
                             Value(props)};
    for (const auto& v : cases) {
        auto back = decodeValue(encodeValue(v));
        ASSERT_TRUE(back.has_value()) << v.debugString();
        EXPECT_EQ(*back, v) << v.debugString();
        EXPECT_EQ(back->type(), v.type()) << v.debugString();
    }
}

TEST(ValueCodec, TruncatedDeepOrHugeInputIsRefused) {
    std::string good = encodeValue(Value::stringArray({"abc", "def"}));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decodeValue(std::string_view(good).substr(0, n)).has_value()) << n;
    std::string deep(40, '\x91');  // arrays nested 40 deep
    deep += '\xc0';
    EXPECT_FALSE(decodeValue(deep).has_value());
    std::string huge = "\xdd\xff\xff\xff\xff";  // an array claiming 4 billion items
    EXPECT_FALSE(decodeValue(huge).has_value());
}

TEST(StreamCodec, ChangeRecordsAreSmallAndSurviveALostRecord) {
    StreamEncoder enc;
    StreamDecoder dec;
    auto slotsFor = [](int32_t status, float x) {
        StreamWriter w;
        w.write(true), w.write(false), w.write(status), w.write(std::optional<std::string>{});
        w.write("RandomID"), w.writeCenti(x), w.writeCenti(0.5f);
        return w.slots();
    };
    std::string first;
    enc.encode(slotsFor(0, 1), first);
    ASSERT_TRUE(dec.decode(first));
    std::string lost, next;
    enc.encode(slotsFor(2, 1.25f), lost);  // never arrives
    enc.encode(slotsFor(2, 1.5f), next);
    EXPECT_LT(next.size(), first.size());
    EXPECT_LE(next.size(), 8u);
    ASSERT_TRUE(dec.decode(next));
    StreamReader r(dec.slots());
    EXPECT_TRUE(r.readBool());
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readInt(), 2);  // repeated from the lost record
    EXPECT_FALSE(r.readString().has_value());
    EXPECT_EQ(r.readString(), "RandomID");
    EXPECT_FLOAT_EQ(r.readFloat(), 1.5f);
    EXPECT_FLOAT_EQ(r.readFloat(), 0.5f);
    EXPECT_FLOAT_EQ(r.readFloat(), 0.0f);  // past the end reads as zero
    // A change record cannot be applied without a full one first.
    StreamDecoder fresh;
    EXPECT_FALSE(fresh.decode(next));
}

// What a remote copy's components would read from `slots`, slot by slot, as the writer's
// kinds say (floats by their bits), so that records can be compared however they travelled.
std::vector<std::string> readBack(const std::vector<StreamSlot>& written,
                                  const std::vector<StreamSlot>& received) {
    StreamReader r(received);
    std::vector<std::string> out;
    for (const auto& slot : written) {
        switch (slot.kind) {
            case StreamSlot::Kind::False:
            case StreamSlot::Kind::True:
                out.push_back(r.readBool() ? "true" : "false");
                break;
            case StreamSlot::Kind::Int:
                out.push_back("int " + std::to_string(r.readInt()));
                break;
            case StreamSlot::Kind::Float:
            case StreamSlot::Kind::Centi: {
                float f = r.readFloat();
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                out.push_back("float " + std::to_string(bits));
                break;
            }
            default:
                out.push_back(r.readString().value_or("(null)"));
                break;
        }
    }
    return out;
}

// A character walking (`moving` picks which of two positions changes), with a few still slots.
std::vector<StreamSlot> walkingSlots(int tick, int moving = 0) {
    StreamWriter w;
    w.write(tick % 25 < 2), w.write(false), w.write(int32_t{0}), w.write("");
    w.write(std::optional<std::string>{}), w.write("a1b2c3"), w.write(0.0f);
    float x = static_cast<float>(10 + 5 * std::sin(tick * 0.1));
    w.writeCenti(moving == 0 ? x : 1.0f), w.writeCenti(moving == 1 ? x : 2.0f);
    w.write(static_cast<float>(3 * std::cos(tick * 0.1)));  // a physics float, not rounded
    return w.slots();
}

TEST(StreamCodec, AWalkingRunShrinksToBareValuesThatReadBackExactly) {
    StreamEncoder enc;
    StreamDecoder dec;
    size_t smallest = SIZE_MAX, largestChange = 0;
    for (int t = 0; t < 120; ++t) {
        auto slots = walkingSlots(t);
        std::string record;
        enc.encode(slots, record);
        ASSERT_TRUE(dec.decode(record)) << "tick " << t;
        ASSERT_EQ(readBack(slots, dec.slots()), readBack(slots, slots)) << "tick " << t;
        if (t > 0) {
            smallest = std::min(smallest, record.size());
            largestChange = std::max(largestChange, record.size());
        }
    }
    // Bare: the head, a hundredths position (2 bytes) and a float (4 bytes); named runs add
    // one byte a slot and the hammer's flips.
    EXPECT_LE(smallest, 7u);
    EXPECT_GT(largestChange, smallest);
}

TEST(StreamCodec, AReceiverThatMissedARunsNamingIgnoresItsBareValuesUntilNamedAgain) {
    StreamEncoder enc;
    StreamDecoder all, lossy;
    int t = 0;
    // x moves, then stops where it is while y moves: the same shape of run on another slot.
    auto slotsAt = [](int tick) {
        StreamWriter w;
        w.write(int32_t{7}), w.writeCenti(static_cast<float>(std::min(tick, 10))),
            w.writeCenti(static_cast<float>(std::max(tick - 10, 0)));
        return w.slots();
    };
    auto isBare = [](const std::string& record) { return (record[0] & 2) != 0; };
    std::string record;
    auto send = [&]() {
        record.clear();
        enc.encode(slotsAt(t++), record);
        EXPECT_TRUE(all.decode(record));
    };
    for (int i = 0; i < 10; ++i) {
        send();
        ASSERT_TRUE(lossy.decode(record));
    }
    bool named = false;  // every record from here to the new run's first bare one is lost
    do {
        send();
        named |= !isBare(record);
    } while (!named || !isBare(record));
    auto before = lossy.slots();
    int refused = 0;
    while (!lossy.decode(record)) {
        ++refused;
        ASSERT_EQ(lossy.slots(), before) << "bare values were read against an old run";
        ASSERT_LT(refused, StreamEncoder::kNameRunEvery);
        send();
    }
    EXPECT_GT(refused, 0);
    auto latest = slotsAt(t - 1);
    EXPECT_EQ(readBack(latest, lossy.slots())[2], readBack(latest, latest)[2]);
    // x's last move was lost with all its repeats; the next full record brings it back.
    for (int i = 0; i < StreamEncoder::kFullEvery; ++i) {
        send();
        lossy.decode(record);
    }
    latest = slotsAt(t - 1);
    EXPECT_EQ(readBack(latest, lossy.slots()), readBack(latest, latest));
    EXPECT_EQ(readBack(latest, all.slots()), readBack(latest, latest));
}

TEST(StreamCodec, ANewcomerReadsEveryRecordFromItsFullRecordOn) {
    StreamEncoder enc;
    int t = 0;
    std::string record;
    // Deep in a run of bare values: the hammer last flipped at tick 2 and flips again at 25.
    for (; t < 12; ++t) enc.encode(walkingSlots(t), record);
    StreamDecoder newcomer;
    enc.requestFull();
    for (int i = 0; t < 25; ++i, ++t) {
        auto slots = walkingSlots(t);
        record.clear();
        enc.encode(slots, record);
        ASSERT_TRUE(newcomer.decode(record)) << "record " << i << " after joining";
        EXPECT_EQ(readBack(slots, newcomer.slots()), readBack(slots, slots));
    }
}

TEST(StreamCodec, FloatsComeBackBitForBitInFullChangeAndBareRecords) {
    const float cases[] = {0.0f,     -0.0f,     0.5f, 0.37f, 1e-7f,    3.14159f,     1e9f,  -2.25f,
                           INFINITY, -INFINITY, NAN,  1e30f, 21474836, 21474836.47f, -0.01f};
    for (float f : cases) {
        StreamEncoder enc;
        StreamDecoder dec;
        for (int i = 0; i < StreamEncoder::kRepeatChanges + 3; ++i) {
            StreamWriter w;
            w.write(f), w.write(int32_t{i});  // the int keeps a run going
            std::string record;
            enc.encode(w.slots(), record);
            ASSERT_TRUE(dec.decode(record));
            StreamReader r(dec.slots());
            float back = r.readFloat();
            EXPECT_EQ(std::memcmp(&back, &f, 4), 0) << f << " in record " << i;
        }
    }
}

TEST(SessionTicket, OnlyUntamperedUnexpiredTicketsUnderTheSecretPass) {
    SessionTicket t{"5f1c0a", "小明", 2000};
    std::string text = issueTicket(t, "secret");
    auto ok = verifyTicket(text, "secret", 1999);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->userId, "5f1c0a");
    EXPECT_EQ(ok->nickname, "小明");
    EXPECT_FALSE(verifyTicket(text, "other", 1999));
    EXPECT_FALSE(verifyTicket(text, "secret", 2000));
    EXPECT_FALSE(verifyTicket(text, "", 1999));
    std::string tampered = issueTicket({"someone-else", "小明", 2000}, "x");
    tampered = tampered.substr(0, tampered.rfind('.')) + text.substr(text.rfind('.'));
    EXPECT_FALSE(verifyTicket(tampered, "secret", 1999));
    EXPECT_FALSE(verifyTicket("v1.zz.zz", "secret", 0));
}

}  // namespace
}  // namespace hh::net
