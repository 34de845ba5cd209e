/*
 * Checks how game options are put together from defaults, a JSON settings file and command line
 * flags. Each test writes a settings file, or passes a folder in its place, and hands the path to
 * parseGameOptions through --settings. Bad content in the file still yields options, with a
 * warning in settingsWarnings, while a bad flag value yields no options at all.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameOptions.h"

namespace hh {
namespace {

// A temporary folder that lives as long as the object. The test's name is part of the path, which
// keeps the tests' folders apart; it comes from current_test_info, so create this only inside a
// running test.
struct SettingsDir {
    SettingsDir() {
        path = std::filesystem::temp_directory_path() /
               ("hh-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~SettingsDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The error text is dropped; callers see a refusal as an empty optional.
std::optional<GameOptions> optionsWithSettings(const std::filesystem::path& file) {
    std::string error;
    return parseGameOptions({"--settings", file.string()}, &error);
}

// A wrongly typed or unreadable settings file never stops the game: every bad value keeps its
// default and is named once.
TEST(GameSettingsFile, WrongTypesKeepDefaultsAndAreReported) {
    SettingsDir dir;
    struct Case {
        const char* text;
        const char* namedKey;
    };
    // The first four have the wrong type, and width 100000 is a number but out of range. The array
    // and the cut-off JSON offer no key to blame, so their warning speaks of defaults instead.
    for (const Case& c :
         {Case{R"({"fullscreen":"yes"})", "fullscreen"}, Case{R"({"width":"abc"})", "width"},
          Case{R"({"mute":3})", "mute"}, Case{R"({"contentDir":null})", "contentDir"},
          Case{R"({"width":100000})", "width"}, Case{R"([1,2])", "defaults"},
          Case{R"({"font":)", "defaults"}}) {
        auto file = dir.path / "settings.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is parsed. Opening also empties the file left by the previous case.
        std::ofstream(file) << c.text;
        auto o = optionsWithSettings(file);
        ASSERT_TRUE(o) << c.text;
        EXPECT_FALSE(o->fullscreen) << c.text;
        EXPECT_FALSE(o->mute) << c.text;
        EXPECT_EQ(o->width, 1280) << c.text;
        EXPECT_FALSE(o->contentDir.empty()) << c.text;
        ASSERT_EQ(o->settingsWarnings.size(), 1u) << c.text;
        EXPECT_NE(o->settingsWarnings[0].find(c.namedKey), std::string::npos)
            << o->settingsWarnings[0];
    }
}

TEST(GameSettingsFile, GoodValuesApplyBesideABadOne) {
    SettingsDir dir;
    auto file = dir.path / "settings.json";
    // The bad width sits between good values, so height and mute also show that reading goes on
    // after an error.
    std::ofstream(file) << R"({"fullscreen":true,"width":"wide","height":600,"mute":true})";
    auto o = optionsWithSettings(file);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->mute);
    EXPECT_EQ(o->width, 1280);
    EXPECT_EQ(o->height, 600);
    EXPECT_EQ(o->settingsWarnings.size(), 1u);
}

TEST(GameSettingsFile, AFolderInsteadOfAFileGivesDefaults) {
    SettingsDir dir;
    auto o = optionsWithSettings(dir.path);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 1280);
    ASSERT_EQ(o->settingsWarnings.size(), 1u);
    EXPECT_NE(o->settingsWarnings[0].find("not a file"), std::string::npos);
}

// The local room's port: the default, the settings file, then the flag.
TEST(GameSettingsFile, TheRoomPortComesFromSettingsAndTheFlagWins) {
    SettingsDir dir;
    auto file = dir.path / "settings.json";
    struct Case {
        const char* settings;
        std::vector<std::string> flags;
        int port;  // 0: refused
    };
    // 70000 is above 65535, the highest UDP port: in the file that falls back to the default. The
    // flag is stricter, and both 0 and a word are refused.
    for (const Case& c :
         {Case{"{}", {}, net::kDefaultRoomPort}, Case{R"({"roomPort":23456})", {}, 23456},
          Case{R"({"roomPort":70000})", {}, net::kDefaultRoomPort},
          Case{R"({"roomPort":23456})", {"--room-port", "23457"}, 23457},
          Case{"{}", {"--room-port", "0"}, 0}, Case{"{}", {"--room-port", "port"}, 0}}) {
        std::ofstream(file) << c.settings;
        std::vector<std::string> args{"--settings", file.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::string error;
        auto o = parseGameOptions(args, &error);
        // Port 0 in a case means that parsing must fail, so a value has to be present exactly when
        // the port isn't 0.
        ASSERT_EQ(o.has_value(), c.port != 0) << c.settings << " " << error;
        if (o) {
            EXPECT_EQ(o->roomPort, c.port) << c.settings;
        }
    }
}

}  // namespace
}  // namespace hh
