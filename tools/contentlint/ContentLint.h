#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hh {

struct LintOptions {
    std::filesystem::path contentDir;
    std::filesystem::path generatedDir;
    std::filesystem::path snapshotDir;  // empty: no pictures
};

// Loads every scene and template the way the game does and checks the rules the code relies
// on: files parse and name themselves uniquely, component types and fields are known,
// references resolve, sprites, clips and sounds exist, root names (looked up by name) are
// unique per scene, and the children that code reaches by index exist. One line per problem.
std::vector<std::string> lintContent(const LintOptions& options);

}  // namespace hh
