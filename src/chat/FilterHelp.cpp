#include "FilterHelp.h"

#include "WordMasking.h"
#include "platform/content/TextAssets.h"
#include "platform/core/World.h"

namespace hh {
namespace {

class LiveFilter : public WorldService {
  public:
    explicit LiveFilter(World&) {}
    Ref<FilterHelp> current;
};

}  // namespace

FilterHelp* FilterHelp::Instance(const World& world) {
    auto* live = world.findService<LiveFilter>();
    return live ? live->current.get() : nullptr;
}

void FilterHelp::awake() {
    auto& live = world().service<LiveFilter>();
    if (FilterHelp* old = live.current.get(); old && old != this)
        world().destroy(old->gameObject());
    live.current = this;
    if (auto* assets = world().findService<TextAssets>())
        if (const std::string* text = assets->find(minganci)) {
            SentiWords = splitWordList(*text);
            loaded_ = true;
        }
    if (!loaded_) world().log().warning("没有敏感词表: " + minganci);
    world().keepAcrossSceneLoads(gameObject());
}

void FilterHelp::onDestroy() {
    if (auto* live = world().findService<LiveFilter>(); live && live->current.get() == this)
        live->current = nullptr;
}

std::optional<std::string> FilterHelp::Compare(const std::string& inputtext) {
    world().log().info(inputtext);
    if (!loaded_) return std::nullopt;
    auto pick = [this] {
        return world().random().range(0, static_cast<int>(kMaskPhrases.size()));
    };
    return maskWords(inputtext, SentiWords, pick, &world().log());
}

std::optional<std::string> FilterHelp::ifhasminganci(const std::string& inputtext) const {
    return firstListedWord(SentiWords, inputtext);
}

void FilterHelp::visitFields(FieldVisitor& v) {
    v.field("minganci", minganci);
}

}  // namespace hh
