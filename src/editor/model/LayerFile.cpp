#include "LayerFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "LengthPrefixedText.h"
#include "platform/core/AtomicFile.h"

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
    // A full layer is several megabytes: read it in one piece where the size is known.
    std::string bytes;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    // Whatever the size said, the rest (a file that grew, or one of unknown size) follows.
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<size_t>(in.gcount()));
    if (in.bad()) return LayerFileState::Unreadable;
    if (!isWholeLengthPrefixed(bytes)) {
        text = recoverLengthPrefixed(bytes);
        return LayerFileState::Damaged;
    }
    decodeLengthPrefixedInPlace(bytes);
    text = std::move(bytes);
    return LayerFileState::Read;
}

std::filesystem::path damagedCopyPath(const std::filesystem::path& file) {
    std::filesystem::path copy = file;
    copy += ".bak";
    return copy;
}

bool keepDamagedCopy(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return writeFileAtomically(damagedCopyPath(file), bytes);
}

bool writeLayerFile(const std::filesystem::path& file, std::string_view text) {
    return writeFileAtomically(file, encodeLengthPrefixed(text));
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
