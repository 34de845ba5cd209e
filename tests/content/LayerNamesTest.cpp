/*
 * Checks that reading a project refuses a layer table that differs from the one compiled into the
 * game. The shipped project must pass as it is; the other cases start from a table generated from
 * the game's own, change one entry and compare the outcome and message. Generating it keeps the
 * unchanged case valid when layers are added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Layers.h"

namespace hh::test {
namespace {

using nlohmann::json;

TEST(LayerNames, TheShippedProjectMatchesTheGame) {
    ContentLibrary library;
    std::string why;
    EXPECT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
    EXPECT_EQ(library.layers().at("PlayerActive"), layers::PlayerActive);
}

// A project.json written from the game's table, then changed by one case.
bool readEdited(const std::function<void(json&)>& edit, std::string& why) {
    json named = json::object();
    for (const layers::NamedLayer& l : layers::kNamed) named[std::string(l.name)] = l.number;
    json project = {{"startScene", "Demo"}, {"layers", named}};
    // Works on the table inside the project, so an erased layer is really absent from the file.
    edit(project["layers"]);
    auto dir = std::filesystem::temp_directory_path() /
               ("hh-layers-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    // The temporary stream is closed, and the text written out, before the project is read.
    std::ofstream(dir / "project.json") << project.dump();
    ContentLibrary library;
    bool ok = library.readProject(dir, &why);
    std::filesystem::remove_all(dir);
    return ok;
}

TEST(LayerNames, AProjectThatDisagreesIsRefusedWithTheDifference) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"unchanged", [](json&) {}, ""},
        {"renumbered", [](json& l) { l["Ground"] = 17; },
         "layer Ground is 16 in the game but 17 in project.json"},
        {"missing", [](json& l) { l.erase("PlayerIdle"); },
         "layer PlayerIdle (14) is missing from project.json"},
        {"unknown", [](json& l) { l["Water"] = 23; },
         "project.json names layer Water (23), which the game does not know"},
    };
    for (const Case& c : cases) {
        std::string why;
        bool ok = readEdited(c.edit, why);
        // An empty message stands for a project that must be accepted.
        EXPECT_EQ(ok, *c.message == '\0') << c.what << ": " << why;
        // Holds for the accepted case too, since an empty string is found at position 0 of any
        // text.
        EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
}  // namespace hh::test
