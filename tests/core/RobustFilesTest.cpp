// Files on the player's machine are outside input: damaged, wrongly typed or misplaced files must
// never stop the game, and a damaged file must never be lost to the next save.
#include <gtest/gtest.h>

#include <fstream>

#include "TestComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Layers.h"
#include "platform/core/TextFormat.h"

namespace hh::test {
namespace {

// Counts lines, not occurrences: a line holding the fragment twice adds one. Tests use it to show
// that a repeated failure is logged once and not once per attempt.
int linesContaining(const Log& log, std::string_view fragment) {
    int n = 0;
    for (auto& line : log.lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(Preferences, OneInvalidByteLosesNothingAndTheDamagedFileIsKept) {
    TempDir dir;
    WorldOptions o = isolatedOptions(dir.str());
    // The byte 0xff cannot occur in UTF-8, but the JSON around it is well formed, so the other
    // values can be recovered.
    const std::string damaged =
        "{\"best\":{\"t\":\"int\",\"v\":87},\"nick\":{\"t\":\"string\",\"v\":\"ab\xff\"},"
        "\"Save\":{\"t\":\"string\",\"v\":\"1|2|0\"}}";
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before the world reads it.
    std::ofstream(o.preferencesFile, std::ios::binary) << damaged;
    {
        World w(o);
        EXPECT_EQ(w.prefs().getInt("best"), 87);
        EXPECT_EQ(w.prefs().getString("Save"), "1|2|0");
        // The key of the damaged string survives; nothing is required here of its text.
        EXPECT_TRUE(w.prefs().hasKey("nick"));
        w.prefs().setInt("new", 1);
        EXPECT_TRUE(w.prefs().flush());
    }
    // The flush has replaced the main file by now, so the copy is the one place where the original
    // bytes, bad one included, can still be found.
    EXPECT_EQ(readWholeFile(o.preferencesFile.string() + ".damaged"),
              std::optional<std::string>(damaged));
    World again(o);
    EXPECT_EQ(again.prefs().getInt("best"), 87);
    EXPECT_EQ(again.prefs().getInt("new"), 1);
}

TEST(Preferences, AStringWithInvalidUtf8IsSavedWithEverythingElse) {
    TempDir dir;
    WorldOptions o = isolatedOptions(dir.str());
    {
        World w(o);
        // 0xc3 opens a two-byte sequence, but the bracket after it is no continuation byte. The
        // explicit length covers x, 0xc3, the bracket and y.
        w.prefs().setString("nick", std::string("x\xc3(y", 4));
        w.prefs().setInt("best", 5);
        EXPECT_TRUE(w.prefs().flush());
    }
    World again(o);
    EXPECT_EQ(again.prefs().getInt("best"), 5);
    // Asks only that the reopened text is valid, not which replacement was chosen.
    EXPECT_TRUE(isValidUtf8(again.prefs().getString("nick")));
}

TEST(Preferences, AFolderInPlaceOfTheFileIsReportedOnceAndNeverWritten) {
    TempDir dir;
    WorldOptions o = isolatedOptions(dir.str());
    // Puts a directory at the exact path of the preferences file.
    std::filesystem::create_directories(o.preferencesFile);
    World w(o);
    for (int i = 0; i < 200; ++i) {
        // A new value in each round leaves something unsaved for each flush, so there are 200
        // occasions to report and one line is expected.
        w.prefs().setInt("Save", i);
        w.prefs().flush();
    }
    EXPECT_EQ(linesContaining(w.log(), "not a file"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(o.preferencesFile));
}

TEST(Preferences, AnUnwritableLocationIsReportedOnceAndRetriedRarely) {
    TempDir dir;
    WorldOptions o = isolatedOptions(dir.str());
    std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
    // The parent of this path is a regular file, so the save fails whatever rights the user
    // running the test has.
    o.preferencesFile = dir.path() / "blocker" / "prefs.json";
    World w(o);
    for (int i = 0; i < 3000; ++i) {  // a minute of frames standing on a checkpoint
        w.prefs().setInt("Save", i);
        w.prefs().flush();
    }
    EXPECT_EQ(linesContaining(w.log(), "could not save preferences"), 1);
    EXPECT_EQ(w.prefs().getInt("Save"), 2999);  // kept in memory meanwhile
}

TEST(JsonText, DeepNestingIsRefusedBeforeParsing) {
    // As many closing as opening brackets: the text is valid JSON, so depth is the only ground for
    // refusing it.
    std::string deep(6000, '[');
    deep += std::string(6000, ']');
    std::string why;
    EXPECT_TRUE(parseJsonText(deep, &why).is_discarded());
    EXPECT_NE(why.find("nested"), std::string::npos);
    // Brackets inside a string do not count. The object, the outer array and the inner array make
    // 3.
    EXPECT_EQ(jsonNestingDepth(R"({"a":"[[[[{{{{","b":[[1]]})"), 3u);
    // The escaped quote does not end the string, so the three brackets after it are still text and
    // the depth is 2.
    EXPECT_EQ(jsonNestingDepth(R"(["\"[[[", [2]])"), 2u);
    EXPECT_TRUE(parseJsonText(R"({"a":[1,{"b":2}]})").is_object());
}

TEST(JsonText, TypedReadsNeverThrow) {
    // Each member is read below as a type it does not fit, and the caller's default must come
    // back. That includes 1.5, which is not truncated to 1, and 9999999999, which exceeds a 32-bit
    // int.
    auto j = nlohmann::json::parse(R"({"s":5,"n":"x","i":1.5,"big":9999999999,"b":"yes","a":{}})");
    EXPECT_EQ(jsonString(j, "s", "d"), "d");
    EXPECT_EQ(jsonNumber(j, "n", 2.0), 2.0);
    EXPECT_EQ(jsonInt(j, "i", 3), 3);
    EXPECT_EQ(jsonInt(j, "big", 4), 4);
    EXPECT_TRUE(jsonBool(j, "b", true));
    EXPECT_TRUE(jsonArray(j, "a").empty());
    // The root itself may be something other than an object; the result is then an empty array.
    EXPECT_TRUE(jsonArray(nlohmann::json(7), "a").empty());
}

TEST(Utf8, InvalidSequencesAreReplaced) {
    struct Case {
        std::string in;
        bool valid;
    };
    for (const Case& c :
         {Case{"abc", true}, Case{"森林", true}, Case{"\xff", false},
          Case{"\xc0\xaf", false} /* overlong '/' */, Case{"\xed\xa0\x80", false} /* surrogate */,
          Case{"\xf4\x90\x80\x80", false} /* past U+10FFFF */,
          Case{"\xe6\xa3", false} /* cut short */, Case{"\xf0\x9f\x98\x80", true}}) {
        EXPECT_EQ(isValidUtf8(c.in), c.valid) << c.in;
        // Holds for valid and invalid input alike, so the result can be passed on without another
        // check.
        EXPECT_TRUE(isValidUtf8(replaceInvalidUtf8(c.in))) << c.in;
        if (c.valid) {
            // Valid text must come back byte for byte, including the characters of three and four
            // bytes.
            EXPECT_EQ(replaceInvalidUtf8(c.in), c.in);
        }
    }
}

TEST(Utf8, PrefixesEndOnACharacterBoundary) {
    const std::string text = "a森b";  // 1 + 3 + 1 bytes
    // Limits 2 and 3 fall inside the three-byte character, so the prefix shrinks to 1; limit 4
    // takes it in whole. A limit beyond the text gives its full length, 5.
    for (auto [maxBytes, expected] :
         {std::pair<size_t, size_t>{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {99, 5}})
        EXPECT_EQ(utf8PrefixWithin(text, maxBytes), expected) << maxBytes;
}

// Content files with members of the wrong type are reported and skipped, never a crash.
TEST(ContentFiles, WronglyTypedMembersAreSkipped) {
    TempDir dir;
    auto content = dir.path() / "content";
    std::filesystem::create_directories(content / "templates");
    std::filesystem::create_directories(content / "scenes");
    // The game's own layers (a project without them is refused), then a wrongly typed one.
    nlohmann::json layerTable = nlohmann::json::object();
    for (const layers::NamedLayer& l : layers::kNamed) layerTable[std::string(l.name)] = l.number;
    layerTable["x"] = "y";
    // The numeric startScene must not fail the project: reading succeeds below and the start scene
    // is left empty.
    std::ofstream(content / "project.json")
        << nlohmann::json{{"layers", layerTable}, {"startScene", 7}}.dump();
    std::ofstream(content / "templates" / "a.tpl.json") << R"({"name":5})";
    // Valid JSON with wrong types inside: a numeric component type, an unknown one, and an object
    // where children should be a list.
    std::ofstream(content / "templates" / "b.tpl.json")
        << R"({"name":"B","components":[{"type":5},{"type":"Nope"}],"children":{"x":1}})";
    // The raw strings join into one document. Its faults sit at several depths, such as a repeat
    // that is a bare number and another whose count is text, yet the scene must still register as
    // C.
    std::ofstream(content / "scenes" / "c.scene.json")
        << R"({"name":"C","objects":[{"template":"B","set":{"X.f":1},"name":3},)"
           R"({"name":"R","children":[{"repeat":7,"name":"k"},)"
           R"({"repeat":{"count":"two","var":1,"step":[1]},"name":{}}]}]})";
    // Unclosed as well as deeply nested, so this file yields no scene at all.
    std::ofstream(content / "scenes" / "d.scene.json") << std::string(5000, '[');
    World w(isolatedOptions(dir.str()));
    ContentLibrary lib;
    std::string error;
    EXPECT_TRUE(lib.readProject(content, &error));
    EXPECT_EQ(lib.startScene(), "");
    auto report = lib.loadInto(w, content);
    EXPECT_FALSE(report.errors.empty());
    // Of the two template files one is still counted, so a bad file does not take the other down
    // with it.
    EXPECT_EQ(report.templates, 1);
    EXPECT_TRUE(w.scenes().has("C"));
    EXPECT_FALSE(w.scenes().has("d"));
}

TEST(ContentFiles, AnimationClipMembersOfTheWrongTypeKeepDefaultsOrRefuseTheClip) {
    struct Case {
        const char* text;
        bool refused;
        // Compared only when a clip is returned; in the refused rows the 0 is a filler.
        float length;
    };
    // A length or wrap of the wrong type falls back on its own: the first row gets the default
    // length 1, the second still reads 2. A curve whose property is not text, or a name that is
    // not text, refuses the whole clip, while keys or curves of the wrong type do not.
    for (const Case& c :
         {Case{R"({"name":"a","length":"long"})", false, 1.0f},
          Case{R"({"name":"a","wrap":3,"length":2})", false, 2.0f},
          Case{R"({"name":"a","curves":[{"property":1,"keys":[[0,1]]}]})", true, 0},
          Case{R"({"name":"a","curves":[{"property":"position","keys":5}]})", false, 1.0f},
          Case{R"({"name":"a","curves":7})", false, 1.0f}, Case{R"({"name":3})", true, 0}}) {
        std::string error;
        auto clip = AnimationClip::fromJson(nlohmann::json::parse(c.text), &error);
        EXPECT_EQ(!clip, c.refused) << c.text;
        if (clip) {
            EXPECT_FLOAT_EQ(clip->length, c.length) << c.text;
        } else {
            // A refusal has to come with a reason.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace hh::test
