/*
 * Turns a click on a HUD button into a call on the level board, chosen by a string. A fixed table
 * pairs operation names with functions that take the board and the button, so an operation with an
 * argument reads it from the button's number or name. Starting checks the name and hooks the
 * click; a click then looks up both the operation and the board afresh, and destruction unhooks
 * it.
 */
#include "BoardButton.h"

#include <array>
#include <functional>
#include <string_view>

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// The name is a view that owns no text, so it must point at storage that outlives the table, as
// string literals do.
struct Call {
    std::string_view name;
    std::function<void(UIManager&, const BoardButton&)> run;
};

// The member function is a template argument, so the lambda captures nothing and ignores the
// button.
template <void (UIManager::*Op)()>
Call plain(std::string_view name) {
    return {name, [](UIManager& m, const BoardButton&) { (m.*Op)(); }};
}

const std::array<Call, 27>& calls() {
    using U = UIManager;
    // The size must grow with the entries. One entry too many does not compile, while one too few
    // leaves a last element with an empty name and an empty function, which a button with an empty
    // call would match and fail on.
    static const std::array<Call, 27> table{{
        plain<&U::ChupinGou>("ChupinGou"),
        plain<&U::CircleGouzi>("CircleGouzi"),
        plain<&U::Guanchamoshi>("Guanchamoshi"),
        plain<&U::Gensuimoshi>("Gensuimoshi"),
        plain<&U::ZoomOut>("ZoomOut"),
        plain<&U::ZoomIn>("ZoomIn"),
        plain<&U::EmojiParent>("EmojiParent"),
        plain<&U::DongzuoParent>("DongzuoParent"),
        {"Emoji_Select", [](U& m, const BoardButton& b) { m.Emoji_Select(b.number); }},
        {"Dongzuo_Select", [](U& m, const BoardButton& b) { m.Dongzuo_Select(b.number); }},
        plain<&U::audio_showandhide>("audio_showandhide"),
        {"Getmytoy", [](U& m, const BoardButton& b) { m.Getmytoy(b.name); }},
        plain<&U::deletetoy>("deletetoy"),
        plain<&U::Zidan>("Zidan"),
        plain<&U::Zidan2>("Zidan2"),
        plain<&U::ShowPlayers>("ShowPlayers"),
        plain<&U::KickPlayer>("KickPlayer"),
        plain<&U::Mimaqueren>("Mimaqueren"),
        plain<&U::Tiren>("Tiren"),
        {"blacklisthim", [](U& m, const BoardButton& b) { m.blacklisthim(b.number); }},
        plain<&U::Jubaowanjia>("Jubaowanjia"),
        plain<&U::KefuQQ>("KefuQQ"),
        plain<&U::ShowPaihang>("ShowPaihang"),
        plain<&U::Reborned>("Reborned"),
        plain<&U::Leave>("Leave"),
        plain<&U::Loadsavepoint>("Loadsavepoint"),
        plain<&U::DontLoadsavepoint>("DontLoadsavepoint"),
    }};
    return table;
}

// The match is exact, including case. The pointer stays valid because the table is static.
const Call* find(std::string_view name) {
    for (const Call& c : calls())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

void BoardButton::visitFields(FieldVisitor& v) {
    v.field("call", call);
    v.field("number", number);
    v.field("name", name);
}

void BoardButton::start() {
    if (!find(call)) world().log().warning("HUD: " + gameObject().name() + " 的操作未知: " + call);
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    button_ = button;
    // The listener holds a bare this, so onDestroy has to remove it. It is attached for an unknown
    // name too, where run just returns false.
    click_ = button->onClick.addListener([this](auto&&...) { run(); });
}

void BoardButton::onDestroy() {
    if (Button* button = button_.get()) button->onClick.removeListener(click_);
}

bool BoardButton::run() {
    const Call* c = find(call);
    UIManager* board = UIManager::Instance(world());
    if (!c || !board) return false;
    c->run(*board, *this);
    return true;
}

}  // namespace hh
