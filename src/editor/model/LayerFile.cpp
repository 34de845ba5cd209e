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
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return LayerFileState::Unreadable;
    auto decoded = decodeLengthPrefixed(bytes);
    if (!decoded) return LayerFileState::Damaged;
    text = std::move(*decoded);
    return LayerFileState::Read;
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
