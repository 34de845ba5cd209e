// Pictures the player brings in for the stamp tool: what is taken, how it is fitted to the
// look's frame, and what is refused with a notice.
#include <fstream>

#include "PaintFixture.h"
#include "lobby/paint/open.h"

namespace hh::test {
namespace {

std::string bytesOf(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A PNG whose header declares a size; nothing follows it.
std::string headerOnly(uint32_t w, uint32_t h) {
    std::string png = bytesOf(encodePng(Image(1, 1)));
    auto put = [&](size_t at, uint32_t v) {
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
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    hh::open& importer() { return *world().findFirst<hh::open>(true); }
};

TEST_F(PictureImport, TakenFittedOrRefusedWithANotice) {
    dismissGreeting();
    Image square(400, 400, {10, 200, 30, 255});
    std::string good = bytesOf(encodePng(Image(40, 20, {200, 10, 10, 255})));
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;   // of the stamp when taken; 0 when refused
        const char* notice;  // when refused
    };
    const Case cases[] = {
        {"small.png", good, 40, 20, nullptr},
        {"square.png", bytesOf(encodePng(square)), 300, 300, nullptr},
        {"wide.PNG", bytesOf(encodePng(Image(1000, 100, {1, 2, 3, 255}))), 360, 36, nullptr},
        {"huge.png", headerOnly(5000, 5000), 0, 0,
         "图片太大了，请选择不超过 4096 × 4096 像素、32 MB 以内的图片"},
        {"cut.png", good.substr(0, good.size() / 2), 0, 0, "图片已损坏，无法读取"},
        {"notes.png", "just some words, not a picture", 0, 0, "这不是 PNG 图片，只能导入 PNG 图片"},
        {"empty.png", "", 0, 0, "这不是 PNG 图片，只能导入 PNG 图片"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object("Canvas/message")->setActive(false);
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
    EXPECT_EQ(textOf("Canvas/message"), "无法读取这个文件");
}

TEST_F(PictureImport, TheStampLandsWhereThePlayerTaps) {
    dismissGreeting();
    ASSERT_TRUE(importer().usePicture(
        put("dot.png", bytesOf(encodePng(Image(10, 10, {250, 200, 0, 255}))))));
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
