#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hh {

// The app's persistent, writable data folder. Names are file names inside it; names that would
// reach outside it are refused.
class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& path() const { return root_; }
    // Full paths of the files in the folder (not recursive), sorted by name; `suffix` filters.
    std::vector<std::filesystem::path> list(const std::string& suffix = "") const;
    bool exists(const std::string& name) const;
    std::optional<std::string> read(const std::string& name) const;
    bool write(const std::string& name, const std::string& bytes) const;
    bool remove(const std::string& name) const;
    std::optional<std::filesystem::path> resolve(const std::string& name) const;

  private:
    std::filesystem::path root_;
};

}  // namespace hh
