#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hh {

// Writes a whole file by writing a temporary sibling and renaming it over the target, so a crash
// never leaves a half-written file behind.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace hh
