/*
 * Takes the sample level's two layer files through the trip between players and checks both ends.
 * Packing turns a name and the files into room properties, unpacking turns those back into files,
 * and a level that already holds the palette is then loaded from them under checks. Broken
 * properties are mostly built by altering a good pack, so each case departs from a level known to
 * load. The last test works on disk instead, listing and reading levels saved under a temporary
 * data folder.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <fstream>
#include <random>

#include "CustomLevelSample.h"
#include "room/customlevel/LevelCheck.h"
#include "room/customlevel/LevelShelf.h"

namespace hh::test {
namespace {

using customlevel::Refusal;

net::PropertyMap packed(const customlevel::LayerFiles& files,
                        const std::string& name = "森林小径") {
    net::PropertyMap p;
    EXPECT_EQ(customlevel::packLevel(name, files, p), Refusal::None);
    return p;
}

// compressBound gives the worst-case size, so the buffer cannot be too small; compress2 then
// lowers size to the bytes really written, and the resize drops the unused tail.
std::string deflated(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

// Takes the receiver's two steps in order and returns the first refusal. The palette goes in
// before loading because cells name their templates. Only the loading step is handed detail, so it
// stays empty when unpacking already refuses.
Refusal receive(const net::PropertyMap& p, std::string* detail = nullptr) {
    customlevel::LayerFiles files;
    Refusal r = customlevel::unpackLevel(p, files);
    if (r != Refusal::None) return r;
    editor::EditorLevel level;
    customlevel::addPalette(level, shippedPalette());
    return customlevel::loadCheckedLevel(files, level, detail);
}

TEST(CustomLevelPack, TheEditorsFilesArriveByteForByteAndBuildTheSameCells) {
    const customlevel::LayerFiles files = sampleFiles();
    net::PropertyMap p = packed(files);
    EXPECT_EQ(p.at(customlevel::kNameKey).asString(), "森林小径");
    EXPECT_TRUE(p.count(customlevel::chunkKey(1)));

    customlevel::LayerFiles back;
    ASSERT_EQ(customlevel::unpackLevel(p, back), Refusal::None);
    EXPECT_EQ(back, files);
    editor::EditorLevel sent, received;
    fillSampleLevel(sent);
    customlevel::addPalette(received, shippedPalette());
    ASSERT_EQ(customlevel::loadCheckedLevel(back, received), Refusal::None);
    // Equal counts together with every sent cell being found on the other side rule out extra
    // cells as well as lost ones.
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(received.itemCount(layer), sent.itemCount(layer));
        sent.forEachItem(layer, [&](int x, int y, std::string_view name) {
            EXPECT_EQ(received.nameAt(layer, x, y), name);
            EXPECT_EQ(received.record(layer, x, y)->datas, sent.record(layer, x, y)->datas);
        });
    }
    EXPECT_EQ(customlevel::fingerprint(p), customlevel::fingerprint(packed(files)));
    EXPECT_NE(customlevel::fingerprint(p),
              customlevel::fingerprint(packed({files[0], editor::encodeLengthPrefixed("")})));
}

TEST(CustomLevelPack, ALevelTooLargeForTheRoomIsNotPacked) {
    // Noise does not compress: well over what the room's properties carry.
    std::mt19937 noise(3);
    // The fixed seed gives the same bytes on every run, and 4096 bytes over the limit leaves no
    // room for a lucky fit.
    std::string bytes(customlevel::kMaxPackedBytes + 4096, '\0');
    for (char& c : bytes) c = static_cast<char>(noise());
    net::PropertyMap p;
    EXPECT_EQ(customlevel::packLevel("大", {bytes, ""}, p), Refusal::TooLarge);
    EXPECT_TRUE(p.empty());
    // One repeated letter deflates to a tiny fraction of its length, so this refusal is about the
    // size of the file itself, not of the packed result.
    EXPECT_EQ(
        customlevel::packLevel("大", {std::string(customlevel::kMaxFileBytes + 1, 'a'), ""}, p),
        Refusal::TooLarge);
    for (const char* name : {"", "a\nb", "\x7F", "\xFF\xFE"})
        EXPECT_EQ(customlevel::packLevel(name, sampleFiles(), p), Refusal::BadName) << name;
}

// What a forged or broken room can carry, and what the receiver makes of it.
TEST(CustomLevelPack, TheReceiverRefusesWhatTheEditorWouldNotHaveWritten) {
    const customlevel::LayerFiles good = sampleFiles();
    const std::string goodText = *editor::decodeLengthPrefixed(good[1]);
    // The prefix is computed for the altered text, so packing accepts it and the fault is left for
    // the checked load to find.
    auto withLayer1 = [&](const std::string& text) {
        return packed({good[0], editor::encodeLengthPrefixed(text)});
    };
    // Builds the frame that is deflated: the first file's length in four bytes, lowest first, then
    // both files end to end. A length of 300 becomes 2C 01 00 00; the second file is whatever
    // follows the first.
    auto framed = [](const std::string& a, const std::string& b) {
        std::string f;
        for (int i = 0; i < 4; ++i) f += static_cast<char>((a.size() >> (8 * i)) & 0xFF);
        return f + a + b;
    };
    // Works on its own copy of the map. All chunk keys, even the one past the limit, are cleared
    // first so that no piece of the old stream follows the new bytes.
    auto chunks = [](net::PropertyMap p, const std::string& bytes) {
        for (int i = 1; i <= customlevel::kMaxChunks + 1; ++i) p.erase(customlevel::chunkKey(i));
        p[customlevel::chunkKey(1)] = net::Value(net::Bytes{bytes});
        return p;
    };
    const net::PropertyMap base = packed(good);
    // Treats chunk 1 as the whole stream, which holds only while the sample packs into a single
    // chunk.
    const std::string stream = base.at(customlevel::chunkKey(1)).bytes()->data;

    struct Case {
        const char* what;
        net::PropertyMap properties;
        Refusal expected;
    };
    std::vector<Case> cases;
    cases.push_back({"the room carries no level", {}, Refusal::Missing});
    {
        net::PropertyMap p = base;
        p[customlevel::chunkKey(1)] = net::Value(std::string("text, not bytes"));
        cases.push_back({"a chunk of the wrong type", p, Refusal::Damaged});
    }
    cases.push_back({"the stream cut short", chunks(base, stream.substr(0, stream.size() - 5)),
                     Refusal::Damaged});
    cases.push_back({"bytes after the stream", chunks(base, stream + "xx"), Refusal::Damaged});
    cases.push_back({"not a stream at all", chunks(base, "not deflate"), Refusal::Damaged});
    // The repeated character keeps the packed form small, so the limit is met only on unpacking.
    cases.push_back(
        {"a stream that unpacks past the limit",
         chunks(base, deflated(framed(std::string(customlevel::kMaxFileBytes + 10, '!'), ""))),
         Refusal::TooLarge});
    // The four bytes read as 65535, but only three bytes follow. The explicit length 4 is needed
    // because the literal contains zero bytes.
    cases.push_back({"a frame that claims more than it holds",
                     chunks(base, deflated(std::string("\xFF\xFF\x00\x00", 4) + "abc")),
                     Refusal::Damaged});
    {
        net::PropertyMap p = base;
        // These bytes are no stream either, yet TooLarge is expected: size has to be judged before
        // content.
        p[customlevel::chunkKey(1)] =
            net::Value(net::Bytes{std::string(customlevel::kChunkBytes + 1, 'x')});
        cases.push_back({"a chunk over the chunk size", p, Refusal::TooLarge});
    }
    {
        net::PropertyMap p = base;
        // With chunk 1 still in place this makes kMaxChunks + 1 chunks, one too many.
        for (int i = 2; i <= customlevel::kMaxChunks + 1; ++i)
            p[customlevel::chunkKey(i)] = net::Value(net::Bytes{"x"});
        cases.push_back({"more chunks than a room carries", p, Refusal::TooLarge});
    }
    {
        net::PropertyMap p = base;
        p.erase(customlevel::kNameKey);
        cases.push_back({"no name", p, Refusal::BadName});
        p[customlevel::kNameKey] = net::Value(std::string("<b>\x01</b>"));
        cases.push_back({"a name with control characters", p, Refusal::BadName});
    }
    // The prefix byte 0x7F claims 127 bytes where 13 follow. The literal is split because the
    // digits would otherwise be read as part of the hex escape.
    cases.push_back({"a layer file whose prefix claims too much",
                     chunks(base, deflated(framed(good[0], "\x7F" + std::string("000000100Rock")))),
                     Refusal::Damaged});
    // The frame's length counts the junk, so the frame itself is sound and only the layer file's
    // own prefix shows the surplus.
    cases.push_back({"a layer file with bytes after its string",
                     chunks(base, deflated(framed(good[0] + "junk", good[1]))), Refusal::Damaged});
    // C3 opens a two-byte UTF-8 sequence, and an opening bracket cannot continue it.
    cases.push_back({"a layer that is not UTF-8",
                     withLayer1(goodText.substr(0, 20) + "\xC3(" + goodText.substr(20)),
                     Refusal::Damaged});
    // A cell is written as two three-digit coordinates and a template name, here 000, 000 and
    // 999Evil.
    cases.push_back(
        {"a template the palette lacks", withLayer1("000000999Evil"), Refusal::Damaged});
    cases.push_back(
        {"a cell outside the grid", withLayer1(goodText + "|400000100Rock"), Refusal::Damaged});
    cases.push_back({"a record with sixteen values",
                     withLayer1("000000100Rock!000000100@1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1"),
                     Refusal::Damaged});
    {
        // The start point is included so that the level cannot be refused for lacking one.
        std::string six = "000003008Flag";
        for (int i = 0; i < 6; ++i) six += "|00" + std::to_string(i + 1) + "005010Save";
        cases.push_back({"six respawn points", packed({editor::encodeLengthPrefixed(six), good[1]}),
                         Refusal::Damaged});
    }
    cases.push_back({"no start point",
                     packed({editor::encodeLengthPrefixed("005003009Goal"), good[1]}),
                     Refusal::NoStart});
    for (const Case& c : cases) {
        std::string detail;
        EXPECT_EQ(receive(c.properties, &detail), c.expected) << c.what << " " << detail;
    }
    // The unaltered pack passes the same path, so the refusals above come from the alterations.
    EXPECT_EQ(receive(base), Refusal::None);
}

TEST(CustomLevelShelf, ListsTheEditorsLevelThenTheKeptOnesAndReadsThemAsTheEditorDoes) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto data =
        std::filesystem::temp_directory_path() / ("hh-shelf-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "levels" / "山洞");
    std::filesystem::create_directories(data / "levels" / "空的");
    std::filesystem::create_directories(data / "levels" / "bad\x01name");
    editor::EditorLevel level;
    fillSampleLevel(level);
    // The folders exist by now but hold no level files, so a folder alone is not listed.
    EXPECT_TRUE(customlevel::savedLevels(data).empty());
    ASSERT_TRUE(editor::saveLevelFiles(level, data));
    ASSERT_TRUE(editor::saveLayerFile(level, 1, data / "levels" / "山洞"));
    // This level is complete, so only the control character in its folder name can keep it off the
    // list.
    ASSERT_TRUE(editor::saveLevelFiles(level, data / "levels" / "bad\x01name"));

    auto levels = customlevel::savedLevels(data);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, customlevel::kOwnLevelName);
    EXPECT_EQ(levels[1].name, "山洞");

    customlevel::LayerFiles files;
    ASSERT_EQ(customlevel::readSavedLevel(levels[0], files), Refusal::None);
    EXPECT_EQ(files, sampleFiles());
    // Only layer 1 kept: layer 0 travels as an empty layer, so the level has no start.
    ASSERT_EQ(customlevel::readSavedLevel(levels[1], files), Refusal::None);
    EXPECT_EQ(files[0], editor::encodeLengthPrefixed(""));
    // A damaged file is not sent: the editor keeps its copy and the player mends it there.
    {
        // Opening the stream empties the saved layer 0 file, and the block's end closes it so the
        // bytes are on disk before the next read. The prefix claims 127 bytes and 13 follow.
        std::ofstream out(data / "MapInfoDataOne.txt", std::ios::binary);
        out << "\x7F"
            << "001002008Flag";
    }
    // The entry was listed before the damage, so the refusal shows that the files are read at this
    // call, not at listing.
    EXPECT_EQ(customlevel::readSavedLevel(levels[0], files), Refusal::Damaged);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hh::test
