#pragma once

#include "GateCount.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class TextMesh;

// A gate that counts the characters standing in its zone. With enough of them it opens its
// passage for 30 s, or starts the challenge behind it. The host counts and decides; every copy
// follows its buffered calls, so a later player sees the same and a new host goes on from the
// count last sent.
class fourplayerstostart : public Component {
    HH_COMPONENT(fourplayerstostart)
  public:
    enum start_Type { Show_Door = 0, Start_Game = 1 };

    void awake() override;
    void start() override;
    void fixedStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<int> kUpdatetext{"updatetext"};
    static constexpr RemoteCall<> kOpendoor{"opendoor"};
    static constexpr RemoteCall<int> kNotopendoor{"notopendoor"};
    static constexpr RemoteCall<> kChanllengstart{"Chanllengstart"};
    static constexpr RemoteCall<int> kNotChanllengstart{"NotChanllengstart"};
    static constexpr float kOpenSeconds = 30;
    static constexpr int kMostCounted = 1024;
    static constexpr const char* kClosedText = "还需要    名玩家才能开启";
    static constexpr const char* kOpenText = "通道开启,30秒后关闭";
    static constexpr const char* kStartedText = "挑战开始";

    void updatetext(int number);
    void opendoor();
    void notopendoor(int number);
    void Chanllengstart();
    void NotChanllengstart(int number);
    // A won challenge asks the gate to close it 30 s later.
    void closechanllegeagainmmm();

    bool doorOpen() const;

    int players_Acount = 0;
    int needplayers = 4;
    Ref<GameObject> Door;
    Ref<TextMesh> Playersneed;
    Ref<TextMesh> Playersinstruction;
    bool gamestart = false;
    Ref<GameObject> Chanllenge_Animation;
    int This_Type = Show_Door;

  private:
    GateCount inside_;
    bool host() const;
    void counted();
    void left();
    template <class... A, class... Args>
    void send(const RemoteCall<A...>& call, const Args&... args);
    void showNumber(int number);
    void instruct(const char* text);
};

// The same gate under its second name.
class Kaoshi : public fourplayerstostart {
    HH_COMPONENT(Kaoshi)
};

}  // namespace hh
