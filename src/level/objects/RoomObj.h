#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

class Rigidbody2D;
class Transform;

// A synchronised level object. Three kinds share it: room objects (boxes, planks) that the host
// simulates and everyone else follows, going home after lying still; personal objects (dead
// bodies, toys) that belong to the player who made them; and the host watchdog, which streams
// the host's server time and lets another player take the host role when it falls silent.
// Every copy registers on the level board in creation order, so `myorderid` names the same
// object on every device.
class RoomObj : public Component, public StreamObserver {
    HH_COMPONENT(RoomObj)
  public:
    void start() override;
    void fixedStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;

    // Back to the starting pose; hooks let go during the following 0.4 s.
    void Initia();
    // One step of a dead body's countdown; the body goes when its bar is empty.
    void DeleteDeadbody();

    // Whether this copy is the one that simulates the object.
    bool ownedHere() const;

    int count = 10;  // watchdog: physics steps since the host's last message
    int timesever = 0;
    Ref<Rigidbody2D> myrid;
    bool iscontrol = false;
    float my_mass = 3;
    bool qiehuan = false;  // watchdog: the host role has been asked for
    int myorderid = 0;
    bool moveableobj = false;
    Vec3 temppos;
    Vec3 originalpos;
    float originalrot = 0;
    bool chongzhi = false;  // at home and not moved since
    float checktime = 0;
    int timecount = 0;
    bool personalobj = false;
    int Rebacktime = 30;
    std::string OwnID;
    bool deadbody = false;
    int deadtime = 10;
    Ref<GameObject> deadtimeui;  // the countdown bar; its x-scale is the share left
    bool character = false;
    bool chushihua = false;

    // Steps of host silence after which a copy asks for the host role.
    static constexpr int kHostSilenceSteps = 600;

  private:
    void watchdogStep();
    void returnHomeCheck();
    void markReset();
    void keepMass();
    void takeStartingPose();
};

}  // namespace hh
