/*
 * Maps plain file names onto one root folder and lists, checks, reads, writes and removes files
 * there. The by-name operations go through resolve() first, so a refused name ends as false or
 * nullopt before the disk is touched.
 */
#include "DataFolder.h"

#include <algorithm>
#include <system_error>

#include "AtomicFile.h"

namespace hh {

// Only a bare file name passes: "a.txt" gives root_/a.txt, while "sub/a.txt" has a parent path and
// is refused.
std::optional<std::filesystem::path> DataFolder::resolve(const std::string& name) const {
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_parent_path() || name == "." || name == "..")
        return std::nullopt;
    return root_ / rel;
}

std::vector<std::filesystem::path> DataFolder::list(const std::string& suffix) const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and the list stays empty.
    for (auto it = std::filesystem::directory_iterator(root_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string n = it->path().filename().string();
        // This comes before the suffix test, so asking for ".tmp" finds nothing.
        if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) continue;
        if (!suffix.empty() && (n.size() < suffix.size() ||
                                n.compare(n.size() - suffix.size(), suffix.size(), suffix)))
            continue;
        out.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting makes it repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool DataFolder::exists(const std::string& name) const {
    auto p = resolve(name);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> DataFolder::read(const std::string& name) const {
    auto p = resolve(name);
    if (!p) return std::nullopt;
    return readWholeFile(*p);
}

bool DataFolder::write(const std::string& name, const std::string& bytes) const {
    auto p = resolve(name);
    return p && writeFileAtomically(*p, bytes);
}

bool DataFolder::remove(const std::string& name) const {
    auto p = resolve(name);
    std::error_code ec;
    return p && std::filesystem::remove(*p, ec);
}

}  // namespace hh
