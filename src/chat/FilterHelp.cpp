/*
 * Holds the word list of a World and applies it through the WordMasking functions, either to mask
 * a text or to name the first listed word in it. Both use whatever the last load left behind.
 */
#include "FilterHelp.h"

#include "WordMasking.h"
#include "platform/content/TextAssets.h"

namespace hh {

FilterHelp::FilterHelp(World& world) : world_(world) {
    load();
}

void FilterHelp::load(const std::string& assetName) {
    // The old list goes first, so a reload that finds no asset ends with no words and Compare
    // returning nothing.
    SentiWords.clear();
    loaded_ = false;
    if (auto* assets = world_.findService<TextAssets>())
        if (const std::string* text = assets->find(assetName)) {
            SentiWords = splitWordList(*text);
            loaded_ = true;
        }
    if (!loaded_) world_.log().warning("没有敏感词表: " + assetName);
}

std::optional<std::string> FilterHelp::Compare(const std::string& inputtext) {
    world_.log().info(inputtext);
    if (!loaded_) return std::nullopt;
    auto pick = [this] { return world_.random().range(0, static_cast<int>(kMaskPhrases.size())); };
    return maskWords(inputtext, SentiWords, pick, &world_.log());
}

std::optional<std::string> FilterHelp::ifhasminganci(const std::string& inputtext) const {
    return firstListedWord(SentiWords, inputtext);
}

}  // namespace hh
