#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;
class UiImage;

// The level's voice controller: signs in to the voice chat under a random identity, enters the
// room's voice room, and switches the microphone and the speaker.
class ConferenceApp : public Component {
    HH_COMPONENT(ConferenceApp)
  public:
    void SetMute();
    void SetVoice();
    void ShutdownButtonPressed() { ResetCall(); }
    void ResetCall();
    void SetPic(int id);
    void OpenOrCloseVoice(bool open);
    void EnterRoom(const std::string& RoomID);
    void ExitRoom();
    void OpenOrCloseMic(bool on);
    void OpenOrCloseSpeaker(bool on);
    void SetMicrophone(bool on);
    void SetEarpieceState(bool on);

    // What the voice chat reports.
    void OnEnterRoom(int result, const std::string& error);
    void OnExitRoom();
    void OnMemberVoice(int event, const std::vector<std::string>& identities);

    void start() override;
    void frameStep() override;
    void onDestroy() override;
    void onApplicationQuit() override { ExitRoom(); }
    void visitFields(FieldVisitor& v) override;

    std::string Appid = "1400000000";
    std::string Openid;
    bool IsMicrophone = false;
    bool IsEarpiece = false;
    bool isVoice = false, isMic = false;
    bool isFinish = false;
    bool IsOpenVoice = false;
    Ref<UiImage> Earpiece, Microphone;
    std::vector<std::string> earpiece, microphone;  // 0 on, 1 off
    Ref<Button> earpieceButton, microphoneButton;

  private:
    bool entered() const;
    std::string roomId() const;

    bool initialised_ = false;
    uint64_t micClick_ = 0, speakerClick_ = 0;
};

}  // namespace hh
