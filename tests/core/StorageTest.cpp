/*
 * Checks that what a world stores survives it and stays where it belongs, and that the text forms
 * of floats, vectors and versions read back as written. The preference tests write through one
 * world and read through another opened on the same folder, so values must reach the disk first,
 * by the end of a frame or by an explicit flush. Other tests cover the limits of the data folder,
 * whole-file replacement and the removal of temporary storage.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestComponents.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/TextFormat.h"

namespace hh::test {
namespace {

TEST(Preferences, SurviveReopenWithTypesAndChineseKeys) {
    TempDir dir;
    {
        World w(isolatedOptions(dir.str()));
        w.prefs().setInt("森林反恐大会", 87);
        w.prefs().setString("森林反恐大会Save", "1.5|-2|0");
        w.prefs().setFloat("volume", 0.25f);
        w.prefs().setString("HideJiaoYa", "yes");
        // Set and deleted before any flush, so the key must not turn up after reopening.
        w.prefs().setInt("gone", 1);
        w.prefs().deleteKey("gone");
        w.runFrame(0.02);  // flushed at the end of the frame
    }
    World w(isolatedOptions(dir.str()));
    // The default differs from the stored 87, so a lost value could not pass unnoticed.
    EXPECT_EQ(w.prefs().getInt("森林反恐大会", 99999), 87);
    EXPECT_EQ(w.prefs().getString("森林反恐大会Save"), "1.5|-2|0");
    EXPECT_FLOAT_EQ(w.prefs().getFloat("volume"), 0.25f);
    EXPECT_EQ(w.prefs().getString("HideJiaoYa"), "yes");
    EXPECT_FALSE(w.prefs().hasKey("gone"));
    EXPECT_EQ(w.prefs().getInt("HideJiaoYa", -1), -1);  // a string is not an int
    w.prefs().deleteAll();
    // w stays open while the next world reads the same file, so the deletion has to be written now
    // and not at a frame's end.
    EXPECT_TRUE(w.prefs().flush());
    World again(isolatedOptions(dir.str()));
    EXPECT_FALSE(again.prefs().hasKey("森林反恐大会"));
}

TEST(Preferences, DamagedFileStartsEmptyAndIsNotInTheDataFolder) {
    TempDir dir;
    WorldOptions o = isolatedOptions(dir.str());
    // Cut off in the middle of a member, so there is no complete value to recover.
    std::ofstream(o.preferencesFile) << "{\"half\": ";
    World w(o);
    EXPECT_FALSE(w.prefs().hasKey("half"));
    EXPECT_TRUE(w.log().contains("damaged"));
    w.prefs().setInt("x", 1);
    w.prefs().flush();
    // Preferences lie beside the data folder, so neither they nor anything kept of the damaged
    // file may show up in its listing.
    EXPECT_TRUE(w.dataFolder().list().empty());
}

TEST(DataFolder, ListsSortedAndRefusesPathsOutside) {
    TempDir dir;
    World w(isolatedOptions(dir.str()));
    DataFolder& f = w.dataFolder();
    // Written out of order on purpose. Capitals sort before small letters and Map before My, so
    // the file written first comes last.
    ASSERT_TRUE(f.write("nMy_Skin2.png", "b"));
    ASSERT_TRUE(f.write("My_Skin1.png", "a"));
    ASSERT_TRUE(f.write("MapInfoDataOne.txt", "c"));
    auto all = f.list();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].filename(), "MapInfoDataOne.txt");
    EXPECT_EQ(all[1].filename(), "My_Skin1.png");
    EXPECT_EQ(f.list(".png").size(), 2u);
    EXPECT_EQ(f.read("My_Skin1.png"), std::optional<std::string>("a"));
    // A parent step, an absolute path, a subfolder and the parent itself are all refused; reading
    // must refuse the same names as writing.
    for (const char* bad : {"../escape.png", "/etc/passwd", "sub/dir.png", "..", ""}) {
        EXPECT_FALSE(f.write(bad, "x")) << bad;
        EXPECT_FALSE(f.read(bad)) << bad;
    }
    EXPECT_TRUE(f.remove("My_Skin1.png"));
    EXPECT_FALSE(f.exists("My_Skin1.png"));
}

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    auto p = dir.path() / "f.txt";
    // Longer than the second text, so a tail left by overwriting in place would show in the
    // comparison.
    ASSERT_TRUE(writeFileAtomically(p, "first version, long"));
    ASSERT_TRUE(writeFileAtomically(p, "second"));
    EXPECT_EQ(readWholeFile(p), std::optional<std::string>("second"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "f.txt.tmp"));
    // f.txt is a regular file here, so nothing can be created beneath it; the call reports false.
    EXPECT_FALSE(writeFileAtomically(dir.path() / "f.txt" / "under-a-file", "x"));
}

TEST(Log, KeepsChineseLinesForTests) {
    TempDir dir;
    World w(isolatedOptions(dir.str()));
    w.log().info("连接失败");
    EXPECT_TRUE(w.log().contains("连接失败"));
    EXPECT_EQ(w.log().lines().back().level, Log::Level::Info);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(TextFormat, ShortestFloatsAndVectorTextRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    // Shows where the notation changes: 0.0001 and 100000 stay plain, while 1e-5 and 1e15 get a
    // capital E, a sign and at least two digits.
    for (Case c : {Case{1.5f, "1.5"}, Case{-2.0f, "-2"}, Case{0.1f, "0.1"},
                   Case{0.35375f, "0.35375"}, Case{100000.0f, "100000"}, Case{1e-5f, "1E-05"},
                   Case{0.0001f, "0.0001"}, Case{1e15f, "1E+15"}, Case{-123.25f, "-123.25"}}) {
        EXPECT_EQ(formatFloatShortest(c.value), c.text);
        EXPECT_EQ(parseFloat(c.text), c.value);
    }
    Vec3 v{12.345678f, -0.0001f, 3};
    auto back = parseVectorText(formatVectorText(v));
    ASSERT_TRUE(back);
    // Compared exactly, without a tolerance: the text must carry enough digits to restore the same
    // float.
    EXPECT_EQ(back->x, v.x);
    EXPECT_EQ(back->y, v.y);
    // Covers too few and too many parts, a part that is no number, nan, and 1e99, which exceeds
    // the float range.
    for (const char* bad : {"", "1|2", "1|2|x", "1|2|3|4", "nan|0|0", "1e99|0|0"})
        EXPECT_FALSE(parseVectorText(bad)) << bad;
}

TEST(TextFormat, VersionsNeedTwoToFourNumericParts) {
    EXPECT_EQ(Version::parse("1.2")->toString(), "1.2");
    // The number of parts belongs to the value, so a missing part is not the same as a zero.
    EXPECT_NE(*Version::parse("1.2"), *Version::parse("1.2.0"));
    // Parts compare as numbers: 2 is less than 10, although as text 1.2 would sort after 1.10.
    EXPECT_LT(*Version::parse("1.2.9"), *Version::parse("1.10"));
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "a.b", "1.-2", " 1.2", "1.2 "})
        EXPECT_FALSE(Version::parse(bad)) << bad;
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(TemporaryStorage, IsPrivatePerWorldAndRemovedWithIt) {
    std::filesystem::path folder;
    {
        World a(WorldOptions::temporary()), b(WorldOptions::temporary());
        // The parent of the data folder is taken, so the check after the block covers the whole
        // private folder and not just the data in it.
        folder = a.dataFolder().path().parent_path();
        EXPECT_NE(folder, b.dataFolder().path().parent_path());
        ASSERT_TRUE(a.dataFolder().write("x.txt", "1"));
        a.prefs().setInt("k", 2);
        a.runFrame(0.02);
        EXPECT_FALSE(b.dataFolder().exists("x.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace hh::test
