/*
 * Carries out the buttons of one saved look, with texturename as the key to its file. The actions
 * that show the picture fetch it through loaded() and give up quietly when it or their target is
 * missing. Opening a look for painting also hands its name to the canvas, which is how a later
 * overwrite finds the same file. Deleting goes to the file store and then refreshes the list,
 * while the login choices pass the name on to NetworkManager.
 */
#include "lobby/paint/loadtextureandremove.h"

#include "lobby/NetworkManager.h"
#include "lobby/paint/LoadAllPic.h"
#include "lobby/paint/PaintableTexture.h"
#include "lobby/paint/Tools.h"
#include "paint/LookFiles.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

const ActionTable<loadtextureandremove>& actions() {
    using L = loadtextureandremove;
    // The action is called "delete" but the method delete_, since delete is a C++ keyword.
    static const ActionTable<L> table{{
        {"replacetexture", [](L& l, const std::string&) { l.replacetexture(); }},
        {"replaceSprite", [](L& l, const std::string&) { l.replaceSprite(); }},
        {"replacetextureingame", [](L& l, const std::string&) { l.replacetextureingame(); }},
        {"delete", [](L& l, const std::string&) { l.delete_(); }},
        {"SelectCumstomCharacter", [](L& l, const std::string&) { l.chooseAsLook(); }},
        {"SelectCumstomChuizi", [](L& l, const std::string&) { l.chooseAsHammer(); }},
    }};
    return table;
}

}  // namespace

bool loadtextureandremove::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void loadtextureandremove::visitFields(FieldVisitor& v) {
    v.field("Model", Model);
    v.field("texturename", texturename);
    v.field("mytool", mytool);
    v.field("load", load);
    v.field("ChangeCustomCharacterSprite", ChangeCustomCharacterSprite);
}

// A name set beforehand wins; otherwise the text of the child called "Name" becomes the file name,
// so that label has to hold the full name with its extension.
void loadtextureandremove::start() {
    if (!texturename.empty()) return;
    if (Transform* label = transform().find("Name"))
        if (auto* t = label->gameObject().getComponent<UiText>()) texturename = t->text();
}

std::shared_ptr<Texture2D> loadtextureandremove::loaded() {
    LoadAllPic* l = load.get();
    return l ? l->loadtopaintformobile(texturename) : nullptr;
}

void loadtextureandremove::replacetexture() {
    Tools* tool = mytool.get();
    PaintableTexture* p = tool ? tool->paintable.get() : nullptr;
    // The picture is only asked for once there is a canvas to receive it.
    auto texture = p ? loaded() : nullptr;
    if (!texture) return;
    p->replace(texture->image());
    // Saved over with the overwrite button, the look keeps its file.
    p->PNGName = texturename.substr(0, texturename.size() - 4);
    world().log().info("替换材质完成");
    tool->showName();
    tool->SwitchSkin();
}

void loadtextureandremove::replaceSprite() {
    RawImage* raw = ChangeCustomCharacterSprite.get();
    if (auto texture = raw ? loaded() : nullptr) raw->setTexture(std::move(texture));
}

void loadtextureandremove::replacetextureingame() {
    GameObject* m = Model.get();
    auto* r = m ? m->getComponent<SpriteRenderer>() : nullptr;
    auto texture = r ? loaded() : nullptr;
    if (!texture) return;
    r->setSprite(Sprite::whole(std::move(texture)));
    world().log().info("替换材质完成");
}

void loadtextureandremove::delete_() {
    World& w = world();
    // Only the list is rebuilt: the picture being painted stays as it is.
    paint::LookFiles(w.dataFolder(), w.log()).remove(texturename);
    if (LoadAllPic* l = load.get()) l->myskin();
}

void loadtextureandremove::chooseAsLook() {
    NetworkManager* n = world().findFirst<NetworkManager>(true);
    if (!n || !paint::LookFiles::isLookFile(texturename)) return;
    // The order matters: the name is handed over first, because the load call that follows takes
    // no name of its own. Leaving for the login screen comes last.
    n->SelectCumstomCharacter(texturename);
    n->loadcustomcharacterfromsaving();
    n->backtologin();
}

void loadtextureandremove::chooseAsHammer() {
    NetworkManager* n = world().findFirst<NetworkManager>(true);
    // Same guard as for the character's look: a name that is not a ".png" file changes nothing and
    // the player stays on this screen.
    if (!n || !paint::LookFiles::isLookFile(texturename)) return;
    n->SelectCumstomChuizi(texturename);
    n->loadcustomchuizifromsaving();
    n->backtologin();
}

}  // namespace hh
