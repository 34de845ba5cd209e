// The workshop's files share the data folder with the level editor's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "paint/LookFiles.h"
#include "paint/PaintCanvas.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"

namespace hh::test {
namespace {

// Gives each test an empty folder of its own and a log it can search. The fixture outlives the
// test body, so log_ stays valid for the LookFiles object made there.
class LookFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test runs that go on side by side out of
        // each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("hh-lookfiles-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left; stray files would change the
        // listings and the number added to a taken name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Binary mode keeps PNG bytes from being changed as line ends on some platforms. The stream is
    // a temporary, so the file is closed before the next statement reads the folder.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    // One flat colour per picture, so a single pixel tells which file was opened.
    static std::vector<uint8_t> png(Color32 c) { return encodePng(Image(12, 10, c)); }
    std::vector<std::string> listed(paint::LookFiles& files) {
        std::vector<std::string> names;
        for (auto& look : files.list()) names.push_back(look.name);
        return names;
    }

    std::filesystem::path root_;
    Log log_;
};

TEST_F(LookFilesTest, PaintSaveListReopenOverwriteAndDelete) {
    DataFolder folder(root_);
    paint::LookFiles files(folder, log_);
    paint::PaintCanvas canvas(Image(12, 10, {255, 255, 255, 255}));
    canvas.setColor({255, 0, 0, 255});
    canvas.setBrushRadius(0);
    canvas.beginStroke(paint::PaintCanvas::Tool::Brush, 2, 2);
    canvas.endStroke();

    // The returned name carries the extension, and it is this name that open, overwrite and remove
    // take below.
    auto name = files.saveNew("My_Skin7", encodePng(canvas.picture()));
    ASSERT_EQ(name, "My_Skin7.png");
    EXPECT_EQ(listed(files), std::vector<std::string>{"My_Skin7.png"});

    auto reopened = files.open(*name);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened, canvas.picture());
    // A second canvas starts white and takes its picture from the file, so the red pixel found at
    // the end can only have come through the disk.
    paint::PaintCanvas again(Image(12, 10, {255, 255, 255, 255}));
    again.replace(*reopened);
    again.setColor({0, 0, 255, 255});
    // The fill spreads over the white around (8, 8) and leaves the red pixel at (2, 2) alone,
    // which the two reads after the overwrite rely on.
    again.fill(8, 8);
    ASSERT_TRUE(files.overwrite(*name, encodePng(again.picture())));
    EXPECT_EQ(listed(files), std::vector<std::string>{"My_Skin7.png"});
    EXPECT_EQ(files.open(*name)->pixel(8, 8), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(files.open(*name)->pixel(2, 2), (Color32{255, 0, 0, 255}));

    EXPECT_TRUE(files.remove(*name));
    EXPECT_TRUE(listed(files).empty());
    EXPECT_FALSE(files.remove(*name));  // already gone
}

TEST_F(LookFilesTest, ANewSaveBesideAnExistingNameKeepsBothFiles) {
    DataFolder folder(root_);
    paint::LookFiles files(folder, log_);
    put("level.json", "{}");
    ASSERT_EQ(files.saveNew("My_Skin5", png({1, 1, 1, 255})), "My_Skin5.png");
    // The folder holds two files: the count names the second save...
    ASSERT_EQ(files.saveNew("My_Skin5", png({2, 2, 2, 255})), "My_Skin52.png");
    // The log gives the name that was already taken, not the new one.
    EXPECT_TRUE(log_.contains("重名的名字是My_Skin5.png"));
    // ...and when that name is taken too, the next free one is chosen.
    put("My_Skin54.png", std::string(reinterpret_cast<const char*>(png({9, 9, 9, 255}).data()),
                                     png({9, 9, 9, 255}).size()));
    // The folder now holds four files, level.json among them, so the number would be 4.
    // My_Skin54.png exists, and the search moves on to 5.
    ASSERT_EQ(files.saveNew("My_Skin5", png({3, 3, 3, 255})), "My_Skin55.png");
    // The red values 1, 2, 9 and 3 identify the four pictures, so these reads show that no save
    // replaced an older file.
    EXPECT_EQ(files.open("My_Skin5.png")->pixel(0, 0).r, 1);
    EXPECT_EQ(files.open("My_Skin52.png")->pixel(0, 0).r, 2);
    EXPECT_EQ(files.open("My_Skin54.png")->pixel(0, 0).r, 9);
    EXPECT_EQ(files.open("My_Skin55.png")->pixel(0, 0).r, 3);
    // No temporary file is left behind.
    for (auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(LookFilesTest, OnlyPngFilesAreLooksAndADamagedOneIsSkipped) {
    DataFolder folder(root_);
    paint::LookFiles files(folder, log_);
    auto good = png({5, 5, 5, 255});
    std::string bytes(good.begin(), good.end());
    put("a.png", bytes);
    put("B.PNG", bytes);
    put("MapInfoDataOne", "editor layer");
    put("MapInfoDataTwo.json", "editor layer");
    put("notes.png.txt", bytes);
    // The name passes as a look here, but half a PNG does not decode, so the file is dropped only
    // once its contents are read.
    put("broken.png", bytes.substr(0, bytes.size() / 2));
    // Capitals sort before small letters, which puts B.PNG first. The extension is matched
    // whatever its case, and notes.png.txt stays out although its bytes are a good PNG.
    EXPECT_EQ(listed(files), (std::vector<std::string>{"B.PNG", "a.png"}));
    EXPECT_TRUE(log_.contains("damaged look file skipped: broken.png"));
    // Level files can be neither deleted nor overwritten from the workshop.
    EXPECT_FALSE(files.remove("MapInfoDataOne"));
    // The bytes are a valid picture, so only the file name can be the cause of the refusal.
    EXPECT_FALSE(files.overwrite("MapInfoDataTwo.json", good));
    EXPECT_FALSE(files.remove("../outside.png"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "MapInfoDataOne"));
    EXPECT_TRUE(paint::LookFiles::isLookFile("x.Png"));
    // An extension with no name in front of it does not count as a look.
    EXPECT_FALSE(paint::LookFiles::isLookFile(".png"));
}

}  // namespace
}  // namespace hh::test
