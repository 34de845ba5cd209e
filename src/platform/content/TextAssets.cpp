/*
 * Reads text files into memory under their names and answers lookups from there, so a file changed
 * on disk is seen only after loadFolder runs again.
 */
#include "TextAssets.h"

#include <fstream>
#include <sstream>

#include "ContentLibrary.h"

namespace hh {

int TextAssets::loadFolder(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& file : contentFiles(dir, ".txt")) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        texts_[file.stem().string()] = text.str();
        ++count;
    }
    return count;
}

const std::string* TextAssets::find(const std::string& name) const {
    auto it = texts_.find(name);
    // The pointer stays valid while other texts are added, and shows the new text if this one is
    // replaced.
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace hh
