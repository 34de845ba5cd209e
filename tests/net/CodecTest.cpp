// The value codec, the stream record codec and session tickets.
#include <gtest/gtest.h>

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
