// Pictures the player brings in for the stamp tool: what is taken, how it is fitted to the
// look's frame, and what is refused with a notice.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <fstream>

#include "PaintFixture.h"
#include "lobby/paint/open.h"

namespace hh::test {
namespace {

std::string bytesOf(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A photo as a camera writes it.
std::string jpegOf(const Image& image) {
    // The error manager is attached before jpeg_create_compress, since creating the compressor can
    // already report an error through it.
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself and grow it as
    // needed. The final pointer and length are known only after jpeg_finish_compress, and the
    // buffer is released with free once its bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
    // JPEG rows run from the top down, while y = 0 is the bottom row of an Image, so the highest y
    // is written first.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            Color32 c = image.pixel(x, y);
            // The alpha value is dropped: JCS_RGB takes three bytes a pixel.
            row[x * 3] = c.r, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

// The same photo with the size in its frame header changed.
std::string withDeclaredSize(std::string jpeg, uint16_t w, uint16_t h) {
    // FF C0 starts a baseline frame header. After the marker come two bytes of length and one of
    // precision, so the height sits at +5 and the width at +7, high byte first. A width of 6000 is
    // 0x1770 and is stored as 17 70. The compressed data stays that of the small photo.
    size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    jpeg[sof + 5] = static_cast<char>(h >> 8), jpeg[sof + 6] = static_cast<char>(h & 0xFF);
    jpeg[sof + 7] = static_cast<char>(w >> 8), jpeg[sof + 8] = static_cast<char>(w & 0xFF);
    return jpeg;
}

// A PNG whose header declares a size; nothing follows it.
std::string headerOnly(uint32_t w, uint32_t h) {
    // Encoding a real 1 × 1 picture gives a valid signature and header to patch. The width starts
    // at 8 (signature) + 4 (length) + 4 (type) = 16 and the height at 20. The cut at 33 falls
    // right after the 25-byte header chunk.
    std::string png = bytesOf(encodePng(Image(1, 1)));
    auto put = [&](size_t at, uint32_t v) {
        // PNG numbers are stored high byte first: 5000 is 0x1388 and becomes 00 00 13 88.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, w);
    put(20, h);
    return png.substr(0, 33);
}

class PictureImport : public PaintFixture {
  protected:
    std::filesystem::path put(const std::string& name, const std::string& bytes) {
        auto path = world().dataFolder().path() / "import" / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is returned. Binary mode keeps newline bytes in the picture data
        // unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    hh::open& importer() { return *world().findFirst<hh::open>(true); }
};

TEST_F(PictureImport, TakenFittedOrRefusedWithANotice) {
    dismissGreeting();
    Image square(400, 400, {10, 200, 30, 255});
    std::string good = bytesOf(encodePng(Image(40, 20, {200, 10, 10, 255})));
    std::string photo = jpegOf(Image(500, 250, {30, 160, 220, 255}));
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;   // of the stamp when taken; 0 when refused
        const char* notice;  // when refused
    };
    // Accepted pictures shrink in proportion to fit 360 × 300 and are not enlarged: 400 × 400 is
    // scaled by 0.75 to 300 × 300, 1000 × 100 by 0.36 to 360 × 36, and 40 × 20 stays as it is. The
    // text in notes.png is refused although its name ends in .png, so the name alone does not
    // decide.
    const Case cases[] = {
        {"small.png", good, 40, 20, nullptr},
        {"square.png", bytesOf(encodePng(square)), 300, 300, nullptr},
        {"wide.PNG", bytesOf(encodePng(Image(1000, 100, {1, 2, 3, 255}))), 360, 36, nullptr},
        {"huge.png", headerOnly(5000, 5000), 0, 0,
         "图片太大了，请选择不超过 4096 × 4096 像素、32 MB 以内的图片"},
        {"cut.png", good.substr(0, good.size() / 2), 0, 0, "图片已损坏，无法读取"},
        {"notes.png", "just some words, not a picture", 0, 0, "只能导入 PNG 或 JPG 图片"},
        {"empty.png", "", 0, 0, "只能导入 PNG 或 JPG 图片"},
        {"photo.jpg", photo, 360, 180, nullptr},
        {"huge.jpg", withDeclaredSize(photo, 6000, 4000), 0, 0,
         "图片太大了，请选择不超过 4096 × 4096 像素、32 MB 以内的图片"},
        {"cut.jpg", photo.substr(0, 200), 0, 0, "图片已损坏，无法读取"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is hidden first, so a notice left by an earlier refusal cannot count for
        // this case.
        object("Canvas/message")->setActive(false);
        // The stamp carries over from case to case, so a refusal is compared with the picture
        // taken last.
        const auto before = tools().stampPicture();
        bool taken = importer().usePicture(put(c.name, c.bytes));
        EXPECT_EQ(taken, c.width > 0);
        if (taken) {
            ASSERT_TRUE(tools().stampPicture());
            EXPECT_EQ(tools().stampPicture()->width(), c.width);
            EXPECT_EQ(tools().stampPicture()->height(), c.height);
            EXPECT_EQ(tools().currentTool(), Tools::Tool::Picture);
            EXPECT_FALSE(shown("Canvas/message"));
        } else {
            EXPECT_EQ(tools().stampPicture(), before) << "a refused picture changed the stamp";
            EXPECT_TRUE(shown("Canvas/message"));
            EXPECT_EQ(textOf("Canvas/message"), c.notice);
        }
    }
    // A missing file is refused as well.
    EXPECT_FALSE(importer().usePicture(world().dataFolder().path() / "import" / "gone.png"));
    // The last table case left the notice for a damaged picture in the message, so this also shows
    // that the text is replaced.
    EXPECT_EQ(textOf("Canvas/message"), "无法读取这个文件");
}

TEST_F(PictureImport, TheStampLandsWhereThePlayerTaps) {
    dismissGreeting();
    ASSERT_TRUE(importer().usePicture(
        put("dot.png", bytesOf(encodePng(Image(10, 10, {250, 200, 0, 255}))))));
    // Taking a picture has already selected the Picture tool, so the tap stamps without a tool
    // button. The 10 × 10 stamp is centred on the tap and reaches about 5 pixels each way: (96,
    // 76) is covered and (110, 90) is not.
    tap(100, 80);
    EXPECT_EQ(picture().pixel(100, 80), (Color32{250, 200, 0, 255}));
    EXPECT_EQ(picture().pixel(96, 76), (Color32{250, 200, 0, 255}));
    EXPECT_EQ(picture().pixel(110, 90), (Color32{0, 0, 0, 0}));
    // Stamped pictures are undone like strokes.
    press("Canvas/PaintUI/ToolsColumn/Undo");
    EXPECT_EQ(picture().pixel(100, 80), (Color32{0, 0, 0, 0}));
}

}  // namespace
}  // namespace hh::test
