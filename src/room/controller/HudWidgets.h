#pragma once

// Small steps on the HUD's widgets that the controller's files share.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/net/chat/ChatText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"

namespace hh::hud {

// Peers choose nicknames and room names: shown cut and with no markup of theirs.
constexpr size_t kPeerTextUnits = 16;

inline std::string peerText(std::string_view text) {
    return net::escapeMarkup(net::cutToUtf16Units(text, kPeerTextUnits));
}

inline void setShown(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

inline bool shown(const GameObject* o) {
    return o && o->activeSelf();
}

inline void setText(GameObject* o, const std::string& value) {
    if (auto* text = o ? o->getComponent<UiText>() : nullptr) text->setText(value);
}

// What the player typed into an input field (or the text a plain text widget holds).
inline std::string typedText(GameObject* o) {
    if (auto* field = o ? o->getComponent<InputField>() : nullptr) return field->text();
    auto* text = o ? o->getComponent<UiText>() : nullptr;
    return text ? text->text() : "";
}

inline void setTyped(GameObject* o, const std::string& value) {
    if (auto* field = o ? o->getComponent<InputField>() : nullptr)
        return field->setTextWithoutNotify(value);
    setText(o, value);
}

inline GameObject* childOf(GameObject* o, int index) {
    if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
    Transform* t = o->transform().child(index);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace hh::hud
