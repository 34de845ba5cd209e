/*
 * Moves the player between painting and trying on, and out to other scenes. The two panels share
 * one scene and are only switched on and off, so the canvas survives the round trip; the other
 * actions load a scene by name. The painted picture flows one way, from the canvas into the
 * preview, each time the try-on panel opens.
 */
#include "lobby/paint/switch_AR.h"

#include <memory>

#include "lobby/SceneObjects.h"
#include "lobby/paint/Tools.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"

namespace hh {

namespace {

const ActionTable<switch_AR>& actions() {
    using S = switch_AR;
    static const ActionTable<S> table{{
        {"backlobby", [](S& s, const std::string&) { s.backlobby(); }},
        {"openpaint", [](S& s, const std::string&) { s.openpaint(); }},
        {"openAR", [](S& s, const std::string&) { s.openAR(); }},
        {"backtologin", [](S& s, const std::string&) { s.backtologin(); }},
        {"backtopaint", [](S& s, const std::string&) { s.world().scenes().load("Paint"); }},
    }};
    return table;
}

}  // namespace

bool switch_AR::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void switch_AR::visitFields(FieldVisitor& v) {
    v.field("paint", paint);
    v.field("AR", AR);
    v.field("tools", tools);
    v.field("preview", preview);
}

void switch_AR::backlobby() {
    world().scenes().load("Lobby2");
}

void switch_AR::backtologin() {
    world().scenes().load("Login");
}

void switch_AR::openpaint() {
    // Back to the picture as it was left: the scene is not reloaded, so nothing unsaved is lost.
    setActive(AR, false);
    setActive(paint, true);
    if (Tools* t = tools.get()) setActive(t->Model, true);
}

void switch_AR::openAR() {
    Tools* t = tools.get();
    // A new texture is built on each visit, so strokes made since the last one show up. Without a
    // preview or a canvas the panels still switch.
    if (RawImage* r = preview.get(); r && t && t->paintable)
        r->setTexture(std::make_shared<Texture2D>(t->paintable->picture(), "tryon"));
    setActive(paint, false);
    if (t) {
        // The model and the notice are switched separately from the paint panel. openpaint brings
        // the model back but leaves the notice hidden.
        setActive(t->Model, false);
        setActive(t->message, false);
    }
    setActive(AR, true);
}

}  // namespace hh
