/*
 * Lets level props read, write, colour and clean label text, whichever kind of text component an
 * object carries.
 */
#include "LabelText.h"

#include "platform/core/GameObject.h"
#include "platform/core/TextFormat.h"
#include "platform/net/chat/ChatText.h"
#include "platform/render/RichText.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiText.h"

namespace hh::labeltext {
namespace {

// Tries UiText before TextMesh and calls f on the first found, so f must compile for both types.
template <class F>
bool onText(GameObject* label, F&& f) {
    if (!label) return false;
    if (auto* ui = label->getComponentInChildren<UiText>(true)) {
        f(*ui);
        return true;
    }
    if (auto* mesh = label->getComponentInChildren<TextMesh>(true)) {
        f(*mesh);
        return true;
    }
    return false;
}

}  // namespace

bool set(GameObject* label, std::string_view text) {
    return onText(label, [&](auto& t) { t.setText(text); });
}

bool setColor(GameObject* label, Color color) {
    return onText(label, [&](auto& t) { t.setColor(color); });
}

std::string get(const GameObject* label) {
    // Stays empty for a null label or one without text.
    std::string out;
    onText(const_cast<GameObject*>(label), [&](auto& t) { out = t.text(); });
    return out;
}

void show(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

std::string fromPeer(std::string_view text, size_t maxUnits) {
    // Invalid bytes are replaced before tags are stripped, and the cut comes last, so the limit
    // counts the escaped text.
    std::string plain = stripRichText(replaceInvalidUtf8(text));
    return net::cutToUtf16Units(net::escapeMarkup(plain), maxUnits);
}

}  // namespace hh::labeltext
