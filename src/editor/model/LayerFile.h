#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PageArrays.h"

namespace hh::editor {

inline constexpr std::string_view kLayerFileNames[] = {"MapInfoDataOne", "MapInfoDataTwo"};

enum class LayerFileState {
    Read,        // the file held one well-formed string
    Missing,     // no such file: an empty layer
    Damaged,     // a malformed length prefix, bytes after the string, or text that is not UTF-8:
                 // `text` holds what could be recovered
    Unreadable,  // the file exists but could not be read
};

// "{folder}/{name}.txt"
std::filesystem::path layerFilePath(const std::filesystem::path& folder, std::string_view name);

// Reads the length-prefixed string of a layer file; `text` is empty unless the state is Read or
// Damaged.
LayerFileState readLayerFile(const std::filesystem::path& file, std::string& text);
// The same, reading into `bytes` (whose room is reused) with `text` viewing the string in them,
// so a large text is not moved or copied after it was read.
using LayerBytes = std::vector<char, PageArrayAllocator<char>>;
LayerFileState readLayerFileInto(const std::filesystem::path& file, LayerBytes& bytes,
                                 std::string_view& text);

// "{file}.bak"
std::filesystem::path damagedCopyPath(const std::filesystem::path& file);
// Copies a damaged layer file to damagedCopyPath(file), so that saving over it loses nothing;
// false when the copy could not be made (the file must then not be written over).
bool keepDamagedCopy(const std::filesystem::path& file);

// Writes `text` length-prefixed to a temporary file beside `file` and renames it over `file`, so a
// failed save leaves the previous level intact. False when any step failed.
bool writeLayerFile(const std::filesystem::path& file, std::string_view text);

// The same in two steps, so that several files reach the disk together: begin() writes the
// temporary file and starts its way to the disk; finish() waits until it is there and renames it
// over `file`. A write that is not finished leaves `file` as it was.
class LayerFileWrite {
  public:
    LayerFileWrite() = default;
    LayerFileWrite(const LayerFileWrite&) = delete;
    LayerFileWrite& operator=(const LayerFileWrite&) = delete;
    ~LayerFileWrite();

    bool begin(const std::filesystem::path& file, std::string_view bytes);
    // False when begin() failed or the file could not be made durable and put in place.
    bool finish();

  private:
    void discard();

    std::filesystem::path file_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

std::string_view describe(LayerFileState state);

}  // namespace hh::editor
