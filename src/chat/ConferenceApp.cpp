#include "ConferenceApp.h"

#include <chrono>
#include <random>

#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/voice/VoiceService.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

net::voice::VoiceClient* voiceClient(const World& world) {
    auto* service = world.findService<VoiceService>();
    return service ? service->client() : nullptr;
}

}  // namespace

void ConferenceApp::start() {
    if (Button* b = microphoneButton.get())
        micClick_ = b->onClick.addListener([this] { SetMute(); });
    if (Button* b = earpieceButton.get())
        speakerClick_ = b->onClick.addListener([this] { SetVoice(); });
    // Nanoseconds, so that players entering in the same second still differ.
    std::mt19937 random(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> part(10000, 99998);
    Openid = std::to_string(part(random)) + std::to_string(part(random));
    auto& service = world().service<VoiceService>();
    std::string error;
    if (service.endpoint().port == 0 || !service.open().init(Appid, Openid, error)) {
        world().log().info("初始化失败");
        return;
    }
    initialised_ = true;
    world().log().info("初始化成功");
    SetVoice();
}

void ConferenceApp::frameStep() {
    net::voice::VoiceClient* client = initialised_ ? voiceClient(world()) : nullptr;
    if (!client) return;
    using Kind = net::voice::VoiceEvent::Kind;
    for (const auto& e : client->takeEvents()) {
        switch (e.kind) {
            case Kind::EnteredRoom:
                OnEnterRoom(e.result, e.error);
                break;
            case Kind::LeftRoom:
                OnExitRoom();
                break;
            case Kind::MembersChanged:
                OnMemberVoice(e.memberEvent, e.identities);
                break;
            case Kind::DeviceProblem:
                world().log().warning("语音设备: " + e.error);
                break;
        }
    }
}

void ConferenceApp::onDestroy() {
    if (Button* b = microphoneButton.get(); b && micClick_) b->onClick.removeListener(micClick_);
    if (Button* b = earpieceButton.get(); b && speakerClick_)
        b->onClick.removeListener(speakerClick_);
    ExitRoom();
    if (initialised_)
        if (auto* service = world().findService<VoiceService>()) service->close();
}

bool ConferenceApp::entered() const {
    net::voice::VoiceClient* client = voiceClient(world());
    return initialised_ && client && client->isRoomEntered();
}

// The level header's text: "房间名: " and the room's name, the same for everyone in the room.
std::string ConferenceApp::roomId() const {
    if (UIManager* board = UIManager::Instance(world()); board && board->roomname)
        if (auto* text = board->roomname->getComponent<UiText>(); text && !text->text().empty())
            return text->text();
    auto* realtime = world().findService<RealtimeService>();
    return "房间名: " +
           (realtime && realtime->configured() ? realtime->client().roomName() : std::string());
}

void ConferenceApp::SetVoice() {
    if (isFinish) return;
    isFinish = true;
    if (entered()) {
        ResetCall();
        return;
    }
    isVoice = true;
    isMic = false;
    EnterRoom(roomId());
}

void ConferenceApp::SetMute() {
    if (isFinish) return;
    if (entered()) {
        IsMicrophone = !IsMicrophone;
        SetMicrophone(IsMicrophone);
        return;
    }
    isFinish = isVoice = isMic = true;
    EnterRoom(roomId());
}

void ConferenceApp::EnterRoom(const std::string& RoomID) {
    world().log().info(RoomID);
    auto* client = initialised_ ? voiceClient(world()) : nullptr;
    auto* realtime = world().findService<RealtimeService>();
    // Outside a room there is no voice room to ask for (a level opened offline).
    if (!client || !realtime || !realtime->configured() || !realtime->client().inRoom()) return;
    // The relay builds the entry token once the room service vouches for this session.
    client->enterRoom(world().service<VoiceService>().endpoint(), realtime->client().roomName(),
                      RoomID);
}

void ConferenceApp::ExitRoom() {
    if (auto* client = initialised_ ? voiceClient(world()) : nullptr) client->exitRoom();
}

void ConferenceApp::ResetCall() {
    OpenOrCloseMic(false);
    OpenOrCloseSpeaker(false);
    if (entered()) ExitRoom();
}

void ConferenceApp::OnEnterRoom(int result, const std::string& error) {
    isFinish = false;
    world().log().info("进入房间回调222222222222222222" + std::to_string(result) + "," + error);
    SetEarpieceState(isVoice);
    SetMicrophone(isMic);
}

void ConferenceApp::OnExitRoom() {
    isFinish = false;
}

void ConferenceApp::OnMemberVoice(int event, const std::vector<std::string>& identities) {
    const char* what = event == 1   ? "新成员进入房间+"
                       : event == 2 ? "退出房间+"
                       : event == 5 ? "有人在说话+"
                       : event == 6 ? "没有收到说话+"
                                    : nullptr;
    if (!what) return;
    for (const auto& id : identities) world().log().info(what + id);
}

void ConferenceApp::SetMicrophone(bool on) {
    if (!entered()) return;
    OpenOrCloseMic(on);
    // Without a microphone the switch stays off, and the icon says so.
    IsMicrophone = voiceClient(world())->micOn();
    if (UiImage* icon = Microphone.get(); icon && microphone.size() == 2)
        icon->setSprite(microphone[IsMicrophone ? 0 : 1]);
}

void ConferenceApp::SetEarpieceState(bool on) {
    if (!entered()) return;
    OpenOrCloseSpeaker(on);
    IsEarpiece = voiceClient(world())->speakerOn();
    if (UiImage* icon = Earpiece.get(); icon && earpiece.size() == 2)
        icon->setSprite(earpiece[IsEarpiece ? 0 : 1]);
}

void ConferenceApp::OpenOrCloseMic(bool on) {
    if (auto* client = initialised_ ? voiceClient(world()) : nullptr) client->enableMic(on);
}

void ConferenceApp::OpenOrCloseSpeaker(bool on) {
    if (auto* client = initialised_ ? voiceClient(world()) : nullptr) client->enableSpeaker(on);
}

void ConferenceApp::OpenOrCloseVoice(bool open) {
    IsOpenVoice = open;
    OpenOrCloseSpeaker(open);
}

void ConferenceApp::SetPic(int id) {
    bool show = id == 1;
    if (Earpiece) Earpiece->gameObject().setActive(show);
    if (Microphone) Microphone->gameObject().setActive(show);
}

void ConferenceApp::visitFields(FieldVisitor& v) {
    v.field("Appid", Appid);
    v.field("Openid", Openid);
    v.field("IsMicrophone", IsMicrophone);
    v.field("IsEarpiece", IsEarpiece);
    v.field("isVoice", isVoice);
    v.field("isMic", isMic);
    v.field("isFinish", isFinish);
    v.field("IsOpenVoice", IsOpenVoice);
    v.field("Earpiece", Earpiece);
    v.field("Microphone", Microphone);
    v.field("earpiece", earpiece);
    v.field("microphone", microphone);
    v.field("earpieceButton", earpieceButton);
    v.field("microphoneButton", microphoneButton);
}

}  // namespace hh
