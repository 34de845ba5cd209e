/*
 * Builds the on-screen list of saved looks from the files in the data folder. myskin clears the
 * old rows, reads the files, then makes a row for each, either through the scroll list or by
 * cloning StoreObj. allTex2d and names are filled together and share an index, which the row loop
 * relies on. start has to run first for cloned rows, since it records the position they are laid
 * out from.
 */
#include "lobby/paint/LoadAllPic.h"

#include "lobby/paint/loadtextureandremove.h"
#include "paint/LookFiles.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiText.h"

namespace hh {

void LoadAllPic::visitFields(FieldVisitor& v) {
    v.field("StoreObj", StoreObj);
    v.field("list", list);
    v.field("bornposition", bornposition);
    v.field("picpath", picpath);
    v.field("listOnStart", listOnStart);
    v.field("emptyNotice", emptyNotice);
}

void LoadAllPic::start() {
    if (GameObject* s = StoreObj.get()) {
        if (auto* rt = s->getComponent<RectTransform>()) {
            Vec2 p = rt->anchoredPosition();
            bornposition = Vec3(p.x, p.y, 0);
        }
        // The template is only a pattern for rows, so it stays hidden.
        s->setActive(false);
    }
    if (listOnStart) myskin();
}

// Empties rows, textures and names together, so that no index points into a list of another
// length.
void LoadAllPic::Deleteallskin() {
    if (ScrollList* l = list.get()) l->clearRows();
    for (auto& r : AllskinObjects)
        if (GameObject* o = r.get()) o->destroy();
    AllskinObjects.clear();
    allTex2d.clear();
    names.clear();
    if (GameObject* s = StoreObj.get()) s->setActive(false);
}

void LoadAllPic::myskin() {
    Deleteallskin();
    GameObject* tpl = StoreObj.get();
    if (!tpl) return;
    World& w = world();
    paint::LookFiles files(w.dataFolder(), w.log());
    for (auto& look : files.list()) {
        allTex2d.push_back(std::make_shared<Texture2D>(std::move(look.picture), look.name));
        names.push_back(std::move(look.name));
    }
    for (size_t i = 0; i < allTex2d.size(); ++i) {
        GameObject* row = nullptr;
        if (ScrollList* l = list.get()) {
            row = l->addRow();
        } else if (Transform* parent = tpl->transform().parent()) {
            row = w.templates().clone(*tpl, parent);
            if (auto* rt = row ? row->getComponent<RectTransform>() : nullptr) {
                float h = rt->sizeDelta().y;
                // Rows are stacked downwards from the template's place: with a start of y 100 and
                // a height of 50, row 2 lands at y 0.
                rt->setAnchoredPosition({bornposition.x, bornposition.y - h * i});
            }
        }
        if (!row) continue;
        row->setName("Element" + std::to_string(i));
        if (Transform* first = row->transform().child(0))
            if (auto* raw = first->gameObject().getComponent<RawImage>())
                raw->setTexture(allTex2d[i]);
        if (Transform* label = row->transform().find("Name"))
            if (auto* text = label->gameObject().getComponent<UiText>()) text->setText(names[i]);
        if (auto* r = row->getComponent<loadtextureandremove>()) {
            // The row gets its file name, its texture and this list, so its own component can act
            // on the look without searching for it.
            r->texturename = names[i];
            r->thistexture = allTex2d[i];
            r->load = this;
        }
        row->setActive(true);
        AllskinObjects.emplace_back(row);
    }
    if (GameObject* e = emptyNotice.get()) e->setActive(AllskinObjects.empty());
}

// Reads one look afresh from disk instead of reusing a listed texture. picpath takes the path even
// when reading fails and null is returned.
std::shared_ptr<Texture2D> LoadAllPic::loadtopaintformobile(const std::string& path) {
    picpath = path;
    paint::LookFiles files(world().dataFolder(), world().log());
    auto picture = files.open(path);
    if (!picture) {
        world().log().info("形象文件无法读取: " + path);
        return nullptr;
    }
    return std::make_shared<Texture2D>(std::move(*picture), path);
}

}  // namespace hh
