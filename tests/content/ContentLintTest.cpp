// The content linter reports what a content file names that does not exist: a character whose
// inactive picture names no sprite, and animation players missing where the code plays clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "ContentLint.h"

namespace hh::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again: "a" to "aa" turns "aba" into "aabaa". `from` must not be empty, as that matches
// everywhere. Text that is not found changes nothing, and the test then fails for want of the
// report it expects.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool reported(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(ContentLint, TheShippedContentHasNoProblems) {
    LintOptions o{HH_CONTENT_DIR, HH_GENERATED_DIR, {}};
    auto problems = lintContent(o);
    // One failure per problem, so a single run lists them all.
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(ContentLint, NamesThatExistNowhereAreEachReported) {
    fs::path dir =
        fs::temp_directory_path() / ("hh-lint-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "templates");
    // Just enough content for one character: the project, the animations and its template. The
    // shipped files are only read; the edits go into the copy.
    fs::copy_file(fs::path(HH_CONTENT_DIR) / "project.json", dir / "project.json");
    fs::copy(fs::path(HH_CONTENT_DIR) / "anim", dir / "anim");
    std::string character = readText(fs::path(HH_CONTENT_DIR) / "templates/Juese00.tpl.json");
    // Each edit breaks one kind of reference, to a sprite, a sound and an animation player, and
    // each has its own check below.
    replaceAll(character, "look00.notactive", "look00.asleep");
    replaceAll(character, "\"smoke_audio\": \"smoke_audio\"", "\"smoke_audio\": \"no_such_sound\"");
    // The path now leads to an object without an animation player.
    replaceAll(character, "\"cianimation\": \"Benti/Character/Stick_Parent\"",
               "\"cianimation\": \"Benti/Character/Shadow\"");
    std::ofstream(dir / "templates/Juese00.tpl.json") << character;

    auto problems = lintContent({dir, HH_GENERATED_DIR, {}});
    // The problems are plain strings, so the folder can go before they are checked.
    fs::remove_all(dir);
    EXPECT_TRUE(reported(problems, "NotActive_sprite names no sprite look00.asleep"));
    EXPECT_TRUE(reported(problems, "smoke_audio names no sound no_such_sound"));
    EXPECT_TRUE(reported(problems, "cianimation has no animation player at Juese00/Benti/"));
}

// A shipped level that lacks what every level holds, with settings out of range and
// placeholders naming no template; and the tags no shipped level carries then.
TEST(ContentLint, AShippedLevelMissingItsCommonContentIsReported) {
    fs::path dir =
        fs::temp_directory_path() / ("hh-lint-level-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "scenes");
    fs::copy_file(fs::path(HH_CONTENT_DIR) / "project.json", dir / "project.json");
    fs::copy(fs::path(HH_CONTENT_DIR) / "anim", dir / "anim");
    // All templates are copied, so that the one placeholder renamed below is what fails to
    // resolve.
    fs::copy(fs::path(HH_CONTENT_DIR) / "templates", dir / "templates");
    std::string level = readText(fs::path(HH_CONTENT_DIR) / "scenes/PeiXunTwo.scene.json");
    // Five edits, each with a message of its own below: no respawn points where 3 are needed, no
    // OutGame tag, a length of 0 where 1 to 20 is allowed, 9 mines for 6 spots, and a template
    // that does not exist.
    replaceAll(level, "\"tag\": \"Respawn\"", "\"tag\": \"Untagged\"");
    replaceAll(level, "\"tag\": \"OutGame\"", "\"tag\": \"Untagged\"");
    replaceAll(level, "\"Gouzilength\": 6", "\"Gouzilength\": 0");
    replaceAll(level, "\"Amount\": 3", "\"Amount\": 9");
    replaceAll(level, "\"name\": \"Haidan\"", "\"name\": \"Seeigel\"");
    std::ofstream(dir / "scenes/PeiXunTwo.scene.json") << level;

    auto problems = lintContent({dir, HH_GENERATED_DIR, {}});
    fs::remove_all(dir);
    // Reports use the level's title, not its file name.
    const std::string at = "level 新“动”培训大会二: ";
    EXPECT_TRUE(reported(problems, at + "needs 3 respawn points, has 0"));
    EXPECT_TRUE(reported(problems, at + "nothing tagged OutGame"));
    EXPECT_TRUE(reported(problems, at + "Gouzilength 0 is not within 1 to 20"));
    EXPECT_TRUE(reported(problems, "MineField0: Amount 9 mines on 6 spots"));
    EXPECT_TRUE(reported(problems, "Animals: no network template Seeigel"));
    // The fan gallery is in another level: with this one alone, nothing carries its tags.
    EXPECT_TRUE(reported(problems, "no shipped level has a Fengche_Fast"));
    // The counterpart to the check above: these two must not be reported, so the linter has to
    // judge each name by itself and not complain about all of them because levels are few.
    EXPECT_FALSE(reported(problems, "no shipped level has a Deadwater"));
    EXPECT_FALSE(reported(problems, "no shipped level places a RotatingOBJ"));
}

}  // namespace
}  // namespace hh::test
