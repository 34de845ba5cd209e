#include "LayerFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "LengthPrefixedText.h"

namespace hh::editor {

std::filesystem::path layerFilePath(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".txt");
}

LayerFileState readLayerFile(const std::filesystem::path& file, std::string& text) {
    text.clear();
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return LayerFileState::Missing;
    if (ec || !std::filesystem::is_regular_file(status)) return LayerFileState::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return LayerFileState::Unreadable;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return LayerFileState::Unreadable;
    auto decoded = decodeLengthPrefixed(bytes);
    if (!decoded) return LayerFileState::Damaged;
    text = std::move(*decoded);
    return LayerFileState::Read;
}

bool writeLayerFile(const std::filesystem::path& file, std::string_view text) {
    const std::string bytes = encodeLengthPrefixed(text);
    std::filesystem::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
    std::error_code ec;
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

std::string_view describe(LayerFileState state) {
    switch (state) {
        case LayerFileState::Read:
            return "read";
        case LayerFileState::Missing:
            return "missing";
        case LayerFileState::Damaged:
            return "damaged";
        case LayerFileState::Unreadable:
            return "unreadable";
    }
    return "unknown";
}

}  // namespace hh::editor
