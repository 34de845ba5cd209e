/*
 * Reads and writes PNG data in memory through libpng's simplified png_image interface.
 * pngDeclaredSize parses only the first 24 bytes by hand, so callers can apply their own size
 * limits before decodePng allocates an Image. Pixels pass as RGBA, top row first, straight between
 * libpng and Image's storage.
 */
#include "Png.h"

#include <png.h>

#include <cstring>

namespace hh {

std::optional<Image> decodePng(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");

    png_image png;
    // libpng needs the struct zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return fail(std::string("unreadable PNG header: ") + png.message);
    if (png.width == 0 || png.height == 0 || png.width > Image::kMaxSide ||
        png.height > Image::kMaxSide) {
        png_image_free(&png);
        return fail("PNG size out of range");
    }
    // Set between the two read calls: the finishing call converts any colour type to this format,
    // which matches Image's 4 bytes per pixel.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        return fail("damaged PNG data: " + why);
    }
    return image;
}

std::optional<PngSize> pngDeclaredSize(std::span<const uint8_t> bytes) {
    // Signature (8), then the header chunk: length 13, "IHDR", width, height (big-endian).
    if (bytes.size() < 24 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    // The casts to uint32_t come before the shifts so that a high top byte cannot overflow int.
    // Bytes 0, 0, 1, 104 give 256 + 104 = 360.
    auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    return PngSize{be32(16), be32(20)};
}

std::vector<uint8_t> encodePng(const Image& image) {
    if (image.empty()) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the size; the second call writes the bytes and
    // updates size to the count written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace hh
