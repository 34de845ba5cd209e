#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Image.h"

namespace hh {

class DataFolder;
class Log;

namespace paint {

// A painted look in the data folder: its file name (extension kept, as the login scene names
// it) and its decoded picture.
struct SavedLook {
    std::string name;
    Image picture;
};

// The workshop's files. The data folder also holds the level editor's files, so only names
// ending in ".png" (any case) are looks: nothing else is listed, opened, overwritten or deleted
// from here. Every write goes to a temporary file first and is then moved into place.
class LookFiles {
  public:
    LookFiles(const DataFolder& folder, Log& log) : folder_(folder), log_(log) {}

    static bool isLookFile(std::string_view name);

    // Saves under "<base>.png"; when that name is taken, under "<base><n>.png" with n from the
    // folder's file count upwards, the first free one. An existing file is never replaced.
    // Returns the file name written, nothing when the folder cannot be written.
    std::optional<std::string> saveNew(const std::string& base, std::span<const uint8_t> png);
    // Replaces a reopened look's file.
    bool overwrite(const std::string& fileName, std::span<const uint8_t> png);
    // The looks in name order; a file that does not decode is skipped with a log line.
    std::vector<SavedLook> list() const;
    std::optional<Image> open(const std::string& fileName) const;
    bool remove(const std::string& fileName) const;

  private:
    const DataFolder& folder_;
    Log& log_;
};

}  // namespace paint
}  // namespace hh
