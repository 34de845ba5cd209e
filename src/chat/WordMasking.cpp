/*
 * Splits a word list and uses it to search or mask text. Matching is by exact bytes, and empty
 * entries of the list are passed over.
 */
#include "WordMasking.h"

#include "platform/core/Log.h"
#include "platform/net/chat/ChatText.h"

namespace hh {

const std::vector<std::string_view> kMaskPhrases = {
    "(爱你哦)", "(么么哒)", "(嘿嘿嘿)", "(亲一个)", "(不吵了)", "(亲爱的)", "(我错了)",
};

std::vector<std::string> splitWordList(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        // The last word has no bar after it, so npos is passed as the length and takes the rest.
        // "a||b" gives "a", "" and "b"; an empty text gives one empty word.
        words.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return words;
}

std::string maskWords(std::string text, const std::vector<std::string>& words,
                      const std::function<int()>& pick, Log* log) {
    for (const std::string& word : words) {
        // An empty word would be found at every position, and the replacement loop below would
        // never move forward.
        if (word.empty() || text.find(word) == std::string::npos) continue;
        if (log) {
            log->info("找到敏感词:" + word);
            log->info("包含敏感词汇:" + word + ",需要进行替换");
        }
        std::string replacement;
        for (size_t i = 0, n = net::utf16Units(word); i < n; ++i) {
            int k = pick();
            // A pick outside the table falls back to the first phrase, so the index stays in range
            // whatever the caller's function returns.
            if (k < 0 || k >= static_cast<int>(kMaskPhrases.size())) k = 0;
            replacement += kMaskPhrases[static_cast<size_t>(k)];
        }
        // Left to right, never inside what was just put in.
        std::string out;
        size_t at = 0;
        for (size_t hit = text.find(word); hit != std::string::npos; hit = text.find(word, at)) {
            out.append(text, at, hit - at);
            out += replacement;
            at = hit + word.size();
        }
        out.append(text, at, std::string::npos);
        text = std::move(out);
    }
    return text;
}

std::optional<std::string> firstListedWord(const std::vector<std::string>& words,
                                           std::string_view text) {
    // The order of the list decides, not the position in the text: with the list b, a and the text
    // "ab" the answer is b.
    for (const std::string& word : words)
        if (!word.empty() && text.find(word) != std::string_view::npos) return word;
    return std::nullopt;
}

}  // namespace hh
