#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class PlayerController;
namespace net {
struct RpcSender;
}

// The troublemaker seat: the player whose main body last entered it holds the title. Taking it
// sends a holder who had finished the level back to the start; the seat's owner (the host)
// lets the title lapse while its holder has not finished.
class Daoluanzhe : public Component {
    HH_COMPONENT(Daoluanzhe)
  public:
    static constexpr RemoteCall<std::string, std::string> kUpdateDaoluanzhe{"UpdateDaoluanzhe"};
    static constexpr RemoteCall<> kClearDaoluanzhe{"ClearDaoluanzhe"};
    static constexpr int kLapseFrames = 600;
    static constexpr const char* kNobody = "暂无捣乱人员";

    void awake() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    void UpdateDaoluanzhe(const std::string& userId, const std::string& nickname);
    void ClearDaoluanzhe();

    // The main body of the player with this user id, among the level's characters.
    PlayerController* mainBodyOf(const std::string& userId) const;

    Ref<GameObject> Daoluanzhe_Name;
    std::string Daoluanzhe_UserID;
    int count = 0;

  private:
    bool ownedHere() const;
    void sendBuffered(bool clear);
    std::string nickname_;
};

}  // namespace hh
