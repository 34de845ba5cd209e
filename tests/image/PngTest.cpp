/*
 * Encodes a small image to PNG bytes and decodes them again, then damages those bytes in several
 * ways to see that the decoder refuses them and gives a reason.
 */
#include <gtest/gtest.h>

#include "platform/image/Png.h"

namespace hh {
namespace {

// The marked corners differ in colour, so a flipped or mirrored result would not compare equal,
// and the alpha of 128 shows whether transparency survives.
Image sample() {
    Image img(5, 3, {10, 20, 30, 255});
    img.setPixel(0, 0, {255, 0, 0, 255});
    img.setPixel(4, 2, {0, 255, 0, 128});  // half-transparent top-right
    return img;
}

TEST(Png, EncodeThenDecodeIsLossless) {
    Image img = sample();
    auto bytes = encodePng(img);
    ASSERT_GT(bytes.size(), 8u);
    auto back = decodePng(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);
    EXPECT_EQ(back->pixel(4, 2).a, 128);
}

TEST(Png, DamagedDataIsRefusedWithAReason) {
    auto bytes = encodePng(sample());
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    std::vector<uint8_t> corrupt = bytes;
    // The signature and IHDR fill the first 33 bytes and IEND the last 12, so the damage falls
    // between them.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
    std::vector<uint8_t> huge = bytes;  // IHDR width patched to 100000 (CRC left stale)
    // PNG stores the width big-endian at bytes 16 to 19, and 0x000186a0 is 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xa0;
    for (const Case& c :
         {Case{"empty", {}}, Case{"text", {'h', 'e', 'l', 'l', 'o'}}, Case{"truncated", truncated},
          Case{"corrupt", corrupt}, Case{"huge", huge}}) {
        std::string error;
        EXPECT_FALSE(decodePng(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Png, EmptyImageEncodesToNothing) {
    EXPECT_TRUE(encodePng(Image()).empty());
}

}  // namespace
}  // namespace hh
