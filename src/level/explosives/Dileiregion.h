#pragma once

#include "platform/core/Component.h"

namespace hh {

// A mine field: its children are the spots. The host scatters up to `Amount` mines over them
// at the start, one try per spot, and puts a new mine on a free spot whenever one goes off.
class Dileiregion : public Component {
    HH_COMPONENT(Dileiregion)
  public:
    void start() override;
    void visitFields(FieldVisitor& v) override;

    // Places one new mine on a free spot, if one of as many random tries as there are spots
    // finds one. Host only.
    void Reborn();
    int freeSpots() const;
    int mines() const;  // spots holding a mine

    int Amount = 12;
    int Order = 0;
    int shuliang = 0;

  private:
    // Tries spot `index`; true when a mine was placed there.
    bool placeOn(int index);
    int randomSpot();
};

}  // namespace hh
