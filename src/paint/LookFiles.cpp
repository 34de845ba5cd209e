/*
 * Keeps painted looks as PNG files in the data folder and reads them back. Listing, opening,
 * overwriting and deleting go through isLookFile first, which keeps them off the folder's other
 * files. A new look takes another path: its name is built here, and the file system itself refuses
 * a name already in use, so there is no gap between checking a name and claiming it. Reading ends
 * in decodeFile, whose empty result means the file was unreadable or did not decode.
 */
#include "paint/LookFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"

namespace hh::paint {

namespace {

// Writes `bytes` to a temporary file beside `target` (a name the list never shows), then links
// it in under the target's name; the link fails instead of replacing a file that exists.
enum class NewFile { Written, Taken, Failed };

NewFile writeNewFile(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    std::filesystem::path temp = target;
    temp += ".saving.tmp";
    // O_EXCL makes this fail if the temporary file already exists, so two saves to one target
    // cannot write into the same file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return NewFile::Failed;
    size_t done = 0;
    // write() may take only part of the data, so the loop goes on from where it stopped; an error
    // or zero leaves done short and the save counts as failed.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the link gives it its real name, so a half-written
    // picture does not appear under that name. The close comes first in its own condition so that
    // it runs even after a failure.
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    NewFile result = NewFile::Failed;
    if (ok)
        result = ::link(temp.c_str(), target.c_str()) == 0 ? NewFile::Written
                 : errno == EEXIST                         ? NewFile::Taken
                                                           : NewFile::Failed;
    ::unlink(temp.c_str());
    return result;
}

std::optional<Image> decodeFile(const DataFolder& folder, const std::string& name,
                                std::string* why) {
    auto bytes = folder.read(name);
    if (!bytes) {
        if (why) *why = "unreadable";
        return std::nullopt;
    }
    std::span<const uint8_t> png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    return decodePng(png, why);
}

}  // namespace

bool LookFiles::isLookFile(std::string_view name) {
    // A bare ".png" has exactly 4 characters and is refused: a look needs a name before its
    // extension.
    if (name.size() <= 4) return false;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}

std::optional<std::string> LookFiles::saveNew(const std::string& base,
                                              std::span<const uint8_t> png) {
    std::string name = base + ".png";
    auto path = folder_.resolve(name);
    if (!path || png.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(folder_.path(), ec);
    NewFile result = writeNewFile(*path, png);
    if (result == NewFile::Taken) {
        log_.info("重名的名字是" + name);
        // Counting on from the folder's file count: a name free a moment ago may be taken now.
        size_t n = folder_.list().size();
        // If "look.png" is taken and the folder lists 3 files, the tries are "look3.png",
        // "look4.png" and so on. Only Taken continues the loop; another failure ends it, as do
        // 10000 tries, and both then return nothing.
        for (int tries = 0; result == NewFile::Taken && tries < 10000; ++tries, ++n) {
            name = base + std::to_string(n) + ".png";
            path = folder_.resolve(name);
            if (!path) return std::nullopt;
            result = writeNewFile(*path, png);
        }
    }
    if (result != NewFile::Written) {
        log_.warning("painted look could not be saved: " + name);
        return std::nullopt;
    }
    return name;
}

bool LookFiles::overwrite(const std::string& fileName, std::span<const uint8_t> png) {
    // Empty data is refused, so a failed encoding cannot wipe an existing look.
    if (!isLookFile(fileName) || png.empty()) return false;
    return folder_.write(fileName, std::string(png.begin(), png.end()));
}

std::vector<SavedLook> LookFiles::list() const {
    std::vector<SavedLook> looks;
    for (const auto& path : folder_.list()) {
        std::string name = path.filename().string();
        if (!isLookFile(name)) continue;
        std::string why;
        auto picture = decodeFile(folder_, name, &why);
        if (!picture) {
            log_.warning("damaged look file skipped: " + name + " (" + why + ")");
            continue;
        }
        looks.push_back({std::move(name), std::move(*picture)});
    }
    return looks;
}

std::optional<Image> LookFiles::open(const std::string& fileName) const {
    if (!isLookFile(fileName)) return std::nullopt;
    return decodeFile(folder_, fileName, nullptr);
}

bool LookFiles::remove(const std::string& fileName) const {
    return isLookFile(fileName) && folder_.remove(fileName);
}

}  // namespace hh::paint
