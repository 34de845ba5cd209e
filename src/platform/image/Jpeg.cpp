/*
 * Turns JPEG bytes in memory into an RGBA8 Image through libjpeg. decodeJpeg checks the leading
 * bytes, then calls decodeRaw, which does the libjpeg work and hands back a malloc'ed RGB buffer.
 * Errors inside libjpeg leave by longjmp, so decodeRaw keeps to plain C data; the C++ objects live
 * in decodeJpeg, which copies the pixels and frees the buffer.
 */
#include "Jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace hh {

namespace {

// mgr must stay the first member: onError casts the jpeg_error_mgr pointer that libjpeg holds back
// to the whole JpegError.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, so the text is formatted into the struct first and
// control then jumps to the setjmp in decodeRaw.
[[noreturn]] void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

// Replaces libjpeg's default, which prints to stderr.
void quiet(j_common_ptr) {}

enum class Raw { Decoded, TooLarge, Failed };

// Plain C only: no object with a destructor lives across the jump back from libjpeg.
Raw decodeRaw(const uint8_t* data, size_t size, int maxSide, unsigned* width, unsigned* height,
              unsigned char** rgb, char* why) {
    jpeg_decompress_struct info;
    JpegError err;
    // Assigned after setjmp and read after the longjmp: without volatile its value there would be
    // indeterminate, and the free below could get a wrong pointer.
    unsigned char* volatile out = nullptr;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onError;
    err.mgr.output_message = quiet;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(out);
        std::strncpy(why, err.message, JMSG_LENGTH_MAX);
        return Raw::Failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    *width = info.image_width;
    *height = info.image_height;
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<unsigned>(maxSide) ||
        info.image_height > static_cast<unsigned>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return Raw::TooLarge;
    }
    // Must come after jpeg_read_header, which sets the default output space, and before
    // jpeg_start_decompress, which acts on it. The 3 bytes per pixel in stride depend on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    size_t stride = static_cast<size_t>(info.output_width) * 3;
    out = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!out) {
        jpeg_destroy_decompress(&info);
        std::strncpy(why, "out of memory", JMSG_LENGTH_MAX);
        return Raw::Failed;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *rgb = out;
    return Raw::Decoded;
}

}  // namespace

bool looksLikeJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> decodeJpeg(std::span<const uint8_t> bytes, int maxSide, std::string* error,
                                bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    if (!looksLikeJpeg(bytes)) {
        if (error) *error = "not a JPEG file";
        return std::nullopt;
    }
    if (maxSide > Image::kMaxSide) maxSide = Image::kMaxSide;
    unsigned w = 0, h = 0;
    unsigned char* rgb = nullptr;
    char why[JMSG_LENGTH_MAX] = {};
    Raw r = decodeRaw(bytes.data(), bytes.size(), maxSide, &w, &h, &rgb, why);
    if (r != Raw::Decoded) {
        if (tooLarge) *tooLarge = r == Raw::TooLarge;
        if (error)
            *error = r == Raw::TooLarge
                         ? "declared " + std::to_string(w) + " x " + std::to_string(h)
                         : std::string(why);
        return std::nullopt;
    }
    Image image(static_cast<int>(w), static_cast<int>(h));
    uint8_t* px = image.data();
    // libjpeg delivers the top row first, which is also Image's storage order, so pixels are
    // widened from 3 to 4 bytes without a flip.
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        px[i * 4 + 0] = rgb[i * 3 + 0];
        px[i * 4 + 1] = rgb[i * 3 + 1];
        px[i * 4 + 2] = rgb[i * 3 + 2];
        px[i * 4 + 3] = 255;
    }
    std::free(rgb);
    return image;
}

}  // namespace hh
