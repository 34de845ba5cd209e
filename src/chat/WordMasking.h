#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Log;

// The seven phrases a masked character turns into.
extern const std::vector<std::string_view> kMaskPhrases;

// The word list text split at every "|", empty entries kept (a final line break of the file
// is not part of the last word).
std::vector<std::string> splitWordList(std::string_view text);

// Masks `text`: each non-empty word in list order, if the text (as masked so far) contains it,
// has every occurrence replaced by one replacement made of a phrase per UTF-16 unit of the
// word, the phrases drawn with `pick` (0..6).
std::string maskWords(std::string text, const std::vector<std::string>& words,
                      const std::function<int()>& pick, Log* log = nullptr);

// The first non-empty listed word that occurs in `text`.
std::optional<std::string> firstListedWord(const std::vector<std::string>& words,
                                           std::string_view text);

}  // namespace hh
