#pragma once

#include <string>

#include "level/objects/Detonatable.h"
#include "platform/core/Component.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class Dileiregion;

// A land mine on a spot of a mine field; room-owned. A character that sets it off calls
// `Boom`; every copy shows the blast, and the host puts a new mine on another free spot of the
// same field before it removes this one.
class Dilei : public Component, public Detonatable {
    HH_COMPONENT(Dilei)
  public:
    void awake() override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kBoomDilei{"BoomDilei"};
    static constexpr RemoteCall<> kAgainBoom{"AgainBoom"};
    static constexpr RemoteCall<int, int> kParentChange{"Parent_Change"};
    static constexpr float kRemoveSeconds = 0.6f;
    static constexpr float kRearmSeconds = 5;

    void Boom() override;
    void BoomDilei();
    void Hideboom();
    void BoomHide();
    void AgainBoom();
    void ChangeParent(int Order, int id);
    void Parent_Change(int Order, int id);

    std::string boom;
    int order = -1;
    bool exploded = false;  // this copy has shown the blast

  private:
    void send(const RemoteCall<>& call);
};

// The mine field with index `order` of the level, or null when there is none.
Dileiregion* mineField(World& world, int order);

}  // namespace hh
