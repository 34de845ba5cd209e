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

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(ContentLint, NamesThatExistNowhereAreEachReported) {
    fs::path dir =
        fs::temp_directory_path() / ("hh-lint-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "templates");
    fs::copy_file(fs::path(HH_CONTENT_DIR) / "project.json", dir / "project.json");
    fs::copy(fs::path(HH_CONTENT_DIR) / "anim", dir / "anim");
    std::string character = readText(fs::path(HH_CONTENT_DIR) / "templates/Juese00.tpl.json");
    replaceAll(character, "look00.notactive", "look00.asleep");
    replaceAll(character, "\"smoke_audio\": \"smoke_audio\"", "\"smoke_audio\": \"no_such_sound\"");
    replaceAll(character, "\"cianimation\": \"Benti/Character/Stick_Parent\"",
               "\"cianimation\": \"Benti/Character/Shadow\"");
    std::ofstream(dir / "templates/Juese00.tpl.json") << character;

    auto problems = lintContent({dir, HH_GENERATED_DIR, {}});
    fs::remove_all(dir);
    EXPECT_TRUE(reported(problems, "NotActive_sprite names no sprite look00.asleep"));
    EXPECT_TRUE(reported(problems, "smoke_audio names no sound no_such_sound"));
    EXPECT_TRUE(reported(problems, "cianimation has no animation player at Juese00/Benti/"));
}

}  // namespace
}  // namespace hh::test
