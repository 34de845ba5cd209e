#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

class Texture2D;
class ScrollList;

// The list of saved looks: one row (a clone of `StoreObj`) per look file of the data folder,
// showing its picture and its file name. The workshop and the login scene both list looks
// with it; their rows carry different buttons.
class LoadAllPic : public Component {
    HH_COMPONENT(LoadAllPic)
  public:
    Ref<GameObject> StoreObj;
    Ref<ScrollList> list;  // when set, rows are its rows (StoreObj is its row template)
    std::vector<std::shared_ptr<Texture2D>> allTex2d;
    std::vector<std::string> names;
    Vec3 bornposition;
    std::string picpath;
    std::vector<Ref<GameObject>> AllskinObjects;
    bool listOnStart = false;
    Ref<GameObject> emptyNotice;  // shown while there is no look to list

    void start() override;
    void visitFields(FieldVisitor& v) override;

    void myskin();
    void Deleteallskin();
    // A look file of the data folder ("<name>.png" as listed), nothing when it is not a look
    // or does not decode.
    std::shared_ptr<Texture2D> loadtopaintformobile(const std::string& picpath);
};

}  // namespace hh
