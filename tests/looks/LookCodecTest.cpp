// Another player's look pieces are untrusted; the owner's picture is fitted and sampled down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/Base64.h"
#include "platform/image/LookCodec.h"
#include "platform/image/Png.h"

namespace hh::test {
namespace {

// Red runs from 0 at the left edge to 255 at the right, green does the same from top to bottom,
// and blue repeats in short diagonal ramps, so a shifted, flipped or badly scaled picture shows in
// the pixels. Both sides must be at least 2, because the divisors are w - 1 and h - 1.
Image gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y,
                {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                 static_cast<uint8_t>((x + y) * 7 % 256), 255});
    return image;
}

std::string pngText(const Image& image) {
    return base64Encode(encodePng(image));
}

// A real PNG whose header is rewritten to declare another size (its checksum no longer fits,
// so only a check made before decoding can name the size as the reason).
std::string pngDeclaring(uint32_t w, uint32_t h) {
    // A PNG opens with an 8-byte signature, then the 4-byte length and 4-byte type of its header
    // chunk, so the width sits at bytes 16 to 19 and the height at 20 to 23.
    std::vector<uint8_t> png = encodePng(Image(4, 4, {9, 9, 9, 255}));
    // PNG numbers are big-endian: the shift goes 24, 16, 8, 0, and 4000 is written as 00 00 0F A0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return base64Encode(png);
}

// Cuts at a size the caller picks, so that a test can build pieces SplitString would not make,
// such as 501 characters. The last piece takes whatever is left. A size of 0 would never end on a
// text that is not empty.
std::vector<std::string> pieces(const std::string& text, size_t size) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size(); at += size) out.push_back(text.substr(at, size));
    return out;
}

TEST(LookCodec, ReceivedPiecesAreRefusedOutsideTheLimits) {
    Image look = gradient(120, 100);
    std::string text = pngText(look);
    std::vector<uint8_t> bytes = encodePng(look);
    // The first half still holds the signature and the header, so the refusal must come from the
    // picture data and not from the PNG or size checks.
    std::string truncated = base64Encode(std::span(bytes.data(), bytes.size() / 2));
    // A text whose length is a whole number of pieces: the last piece holds exactly 500.
    std::string whole = text;
    while (whole.size() % 500 != 0) whole.insert(whole.size() - 0, "\n");
    // The refusal is compared as exact text, so each bad row must break just the rule it names.
    // The 257 pieces of "AAAA" are valid Base64 of a legal length, for instance, which leaves
    // their number as the reason.
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* refusal;  // null: accepted
    } cases[] = {
        {"a valid 120 x 100 look", looks::SplitString(text), nullptr},
        {"the largest shown size", looks::SplitString(pngText(gradient(360, 300))), nullptr},
        {"exact piece boundary", pieces(whole, 500), nullptr},
        {"a piece of 501 characters", pieces(text, 501), "a piece is too long"},
        {"257 pieces", std::vector<std::string>(257, "AAAA"), "too many pieces"},
        {"no pieces", {}, "no pieces"},
        {"bad Base64", {"iVBORw0KGgo*AAA"}, "not Base64 text"},
        {"Base64 that is no PNG",
         {base64Encode(std::string_view("hello, world"))},
         "not a PNG picture"},
        {"a 4,000 x 4,000 header", {pngDeclaring(4000, 4000)}, "the picture is too large"},
        {"one pixel too wide", looks::SplitString(pngText(gradient(361, 300))),
         "the picture is too large"},
        {"a truncated PNG", looks::SplitString(truncated), "damaged PNG data"},
    };
    ASSERT_EQ(whole.size() % 500, 0u);
    ASSERT_EQ(pieces(whole, 500).back().size(), 500u);
    for (const Case& c : cases) {
        // A new string for each row, so that a reason left by one row cannot pass for the next.
        std::string why;
        auto picture = looks::Base64ToTexture2d(c.pieces, &why);
        if (!c.refusal) {
            // ASSERT and not EXPECT, because the next line dereferences the picture.
            ASSERT_TRUE(picture) << c.name << ": " << why;
            EXPECT_GT(picture->width(), 0) << c.name;
        } else {
            EXPECT_FALSE(picture) << c.name;
            EXPECT_EQ(why, c.refusal) << c.name;
        }
    }
    // PNG is lossless, so the whole image must match and not just its size. The first row above
    // has already shown that this text is accepted.
    EXPECT_EQ(*looks::Base64ToTexture2d(looks::SplitString(text)), look);
}

TEST(LookCodec, TheTextIsCutIntoPiecesOf500) {
    EXPECT_TRUE(looks::SplitString("").empty());
    for (size_t n : {1u, 500u, 501u, 1000u, 1234u}) {
        auto cut = looks::SplitString(std::string(n, 'A'));
        // Division rounded up: 500 gives 1 piece, 501 gives 2, and 1234 gives 3, the last of them
        // with 1234 - 2 * 500 = 234 characters.
        EXPECT_EQ(cut.size(), (n + 499) / 500) << n;
        EXPECT_EQ(cut.back().size(), n - (cut.size() - 1) * 500) << n;
        for (size_t i = 0; i + 1 < cut.size(); ++i) EXPECT_EQ(cut[i].size(), 500u);
    }
}

TEST(LookCodec, AWidePictureIsStretchedToTheShownSizeAndSampledTo120By100) {
    // 400 x 200 is 2:1 and 360 x 300 is 6:5, so the proportions are given up to fill the shown
    // size.
    Image shown = looks::fitToShownSize(gradient(400, 200));
    ASSERT_EQ(shown.width(), 360);
    ASSERT_EQ(shown.height(), 300);
    EXPECT_EQ(looks::fitToShownSize(gradient(200, 100)).width(), 200);  // small ones stay

    // The sender's pieces go straight into the receiver's check, which proves that what is sent
    // also keeps within the receiving limits.
    auto sent = looks::Base64ToTexture2d(looks::encodeForSending(shown));
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->width(), 120);
    ASSERT_EQ(sent->height(), 100);
    // Reference values from a separate implementation of texel-centred bilinear filtering.
    struct Ref {
        int x, y;
        Color32 c;
    } refs[] = {
        {0, 0, {0, 0, 0, 255}},         {1, 0, {1, 0, 20, 255}},       {37, 11, {78, 27, 243, 255}},
        {60, 50, {127, 127, 45, 255}},  {119, 0, {253, 0, 213, 255}},  {0, 99, {0, 253, 103, 255}},
        {119, 99, {253, 253, 60, 255}}, {83, 64, {177, 163, 35, 255}},
    };
    // Colours may differ by 1 for rounding. Alpha must match exactly, since every source pixel is
    // opaque and blending equal values changes nothing.
    for (const Ref& r : refs) {
        Color32 got = sent->pixel(r.x, r.y);
        EXPECT_NEAR(got.r, r.c.r, 1) << r.x << "," << r.y;
        EXPECT_NEAR(got.g, r.c.g, 1) << r.x << "," << r.y;
        EXPECT_NEAR(got.b, r.c.b, 1) << r.x << "," << r.y;
        EXPECT_EQ(got.a, r.c.a);
    }
}

}  // namespace
}  // namespace hh::test
