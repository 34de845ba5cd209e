#include "RoomObj.h"

#include <algorithm>

#include "archor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "room/board/UIManager.h"

namespace hh {

void RoomObj::visitFields(FieldVisitor& v) {
    v.field("myrid", myrid);
    v.field("iscontrol", iscontrol);
    v.field("myorderid", myorderid);
    v.field("personalobj", personalobj);
    v.field("OwnID", OwnID);
    v.field("chushihua", chushihua);
}

void RoomObj::start() {
    if (!myrid) myrid = gameObject().getComponent<Rigidbody2D>();
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    if (personalobj) {
        board->personalOBJ.emplace_back(this);
        return;
    }
    myorderid = static_cast<int>(board->RoomOBJ.size());
    board->RoomOBJ.emplace_back(this);
}

void RoomObj::onDestroy() {
    archor::handBackAnchors(gameObject());
    if (!personalobj) return;
    if (UIManager* board = UIManager::Instance(world())) {
        auto& list = board->personalOBJ;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<RoomObj>& r) { return !r || r.get() == this; }),
                   list.end());
    }
}

}  // namespace hh
