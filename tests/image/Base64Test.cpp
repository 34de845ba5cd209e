/*
 * Checks the Base64 codec in both directions, through known pairs, through all 256 byte values and
 * through broken text that the decoder must answer with an empty result.
 */
#include <gtest/gtest.h>

#include "platform/image/Base64.h"

namespace hh {
namespace {

TEST(Base64, KnownVectorsRoundTrip) {
    struct Case {
        std::string plain, encoded;
    };
    // The rows cover each padding length: one byte gives two signs, two bytes give one, and three
    // or six give none. The Chinese text is six bytes in UTF-8.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"f", "Zg=="},
                                           {"fo", "Zm8="},
                                           {"foo", "Zm9v"},
                                           {"foobar", "Zm9vYmFy"},
                                           {"皮肤", "55qu6IKk"}}) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded) << c.plain;
        auto back = base64Decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
    }
}

TEST(Base64, AllByteValuesSurviveAndLineBreaksAreSkipped) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::string text = base64Encode(all);
    // 76 is a multiple of four, so the break falls between two groups.
    text.insert(76, "\r\n");
    auto back = base64Decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Base64, MalformedInputIsRefused) {
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Z=g=", "====", "Zm9"})
        EXPECT_FALSE(base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace hh
