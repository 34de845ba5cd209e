#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/bonds/BondState.h"
#include "character/hammer/HammerState.h"
#include "character/hook/HookState.h"
#include "character/look/CustomLookState.h"
#include "character/look/LookState.h"
#include "character/model/CharacterEnums.h"
#include "character/model/IdentityState.h"
#include "character/movement/MovementState.h"
#include "character/status/StatusState.h"
#include "character/zones/ZoneState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

class UIManager;
class SpriteRenderer;
class TextMesh;
class Light2D;
class Camera;
class CharacterPlatform;
class RoomObj;
class Rigidbody2D;
namespace net {
struct RpcSender;
}

// The character: one per character copy in a level. The owned copy reads the controls, runs the
// physics and writes the state stream; remote copies follow the stream and show its display.
// Its state comes in parts, one per concern, each declared beside the files that change it.
class PlayerController : public Component,
                         public StreamObserver,
                         public CharacterIdentity,
                         public CharacterMovement,
                         public CharacterLookState,
                         public CharacterStatusState,
                         public CharacterHookState,
                         public CharacterHammerState,
                         public CharacterBondState,
                         public CharacterCustomLookState,
                         public CharacterZoneState {
    HH_COMPONENT(PlayerController)
  public:
    PlayerController();
    ~PlayerController() override;

    void awake() override;
    void start() override;
    void fixedStep() override;
    void frameStep() override;
    void afterFrame() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;

    // Control operations, called by the in-room interface on both characters of the player.
    void left();
    void right();
    void up();
    void down();
    void none();
    void Jump();
    void SwitchCharacter();

    // Before the clone closes: a creature holding it lets go and a merge with it is undone.
    void prepareCloneForClosing();

    // Remote-call handler.
    void Chat(const std::string& text);
    // A character's best time of this level, announced by its owner.
    void My_Score(int score);

    // Tints the body, then the feet and the hammer after it.
    void tintCharacter(Color c);

    // --- Status effects, death and respawn; zone and contact reactions
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void onCollisionEnter(const Collision2D& collision) override;

    // Status operations other parts of the game call; most only send a remote call.
    void Be_On_Fire();
    void Be_Off_Fire();
    void Be_On_Boom();
    void Be_Elec(float time);
    void ElectriOff();
    void iceoff_for_Melt();
    void Deadbody();
    void Deadwater();
    void Turnonlight();
    void Turnofflight();
    void Turnofflightbyrain();
    void Change_My_Fire_Time();
    void Change_My_Fire_Time_Back();
    void Change_My_Fire_Color();
    void Change_My_Fire_Color_Back();
    void chongshengchongzhi();
    void sunyichangeback();
    void My_Zidan();
    void My_Zidan2();
    void Out_My_Zidan();
    void Notconnectwall();
    void Toyclose();
    // Guard flags cleared by timed sequences: the hammer's 0.3 s, the explosion's 1 s.
    void BeHammerOff();
    void BeBoomedOff();

    // Remote-call handlers of the statuses and the zones; they run on every copy.
    void FireforallRPC();
    void OffFireforallRPC();
    void BoomforallRPC();
    void ElectricityforallRPC(float time);
    void IceOnforallRPC();
    void IceOffforallRPC();
    void RecoverFromDeath();
    void ShowFlash();
    void HideFlash();
    void dakaifenshennotdeath();
    void Cuoforward(bool fangxiang);
    void CuoUP();
    void Pai();
    void Chui();
    void Arrow(bool fangxiang);
    void RemoveJianandBao(int id);
    void LostToy();
    void OpenShipin();

    // The room-state stamp: sets the room property `ObjName` to the server time, only for a
    // character owned here while connected (level objects keep their last change this way).
    void ChangeRoomInfo(const std::string& ObjName);

    // Binds the remote calls above to the character's networked object (from awake).
    void registerStatusCalls();

    // Shared steps of the reactions.
    void hookRelease();
    void deathSteps(bool makeStatic);
    void endSlowMotion();

    // Ends a running gesture (the hammer's part).
    void HammerStopDongzuo();

    // --- Bonds between characters (character/bonds)
    // An action pose or a chosen gesture from the action menu, on the steered body.
    void Dongzuo(int dongzuoid);
    void Paishoustart();
    void WoshouStart();
    void YongbaoStart();
    void KissStart();
    // Merges this body with the other player's body `other` (owner `coliuserid`, main body or
    // not); both do the same on the body they are called on.
    void MyHetistart(const std::string& coliuserid, bool colliisbenti, Rigidbody2D* other);
    void HisHetistart(const std::string& coliuserid, bool colliisbenti, Rigidbody2D* other);
    // Undoes the merge of this body / of this player's clone.
    void clearrela();
    void clearrelaforfenshen();
    void ShowHetiUI();
    void HideHetiUI();
    // Hands this body to the player who asked for control (the board's `invitor_userid`).
    void startrpccontroller();
    // The clone back at the main body's respawn point.
    void repositionsecondplayer();
    // Remote-call handlers of the bonds; they run on every copy.
    void DongzuoAct(int id);
    void HideCharacter();
    void UnHideCharacter();
    void Paishou();
    void Woshou();
    void Yongbao();
    void Kiss();
    void Heti(const std::string& userId, bool isBenti);
    void ClearAllRelative();
    void ClearAllRelativeforfenshen();
    void HideHetiUIRPC();
    void Bebitfalse();
    void Controllerupdate();
    void Cancel_Duoshe();
    void Hideduoshe();
    void registerBondCalls();
    // The player who created this body: the owner of the group two levels up, which keeps its
    // owner while the body itself is handed to another player.
    int firstOwnerActor() const;

    // --- Requests between two players (character/community): the receiver's side, acting
    // only on the owned main body. The sender is the one the server stamped; a call whose
    // arguments name anyone else is refused.
    void Igotinvite(const net::RpcSender& sender);
    void Target_Accept_invite(const net::RpcSender& sender);
    void Target_Reject_invite(const net::RpcSender& sender);
    void IgotDuoshe(const net::RpcSender& sender);
    void Target_Accept_Duoshe(const net::RpcSender& sender);
    void Target_Reject_Duoshe(const net::RpcSender& sender);
    void wantmyskin(const net::RpcSender& sender);
    void wantmychuizi(const net::RpcSender& sender);
    void Target_Accept_skin(const net::RpcSender& sender);
    void Target_Accept_chuizi(const net::RpcSender& sender);
    void Target_Reject_skin(const net::RpcSender& sender);
    void Target_Reject_chuizi(const net::RpcSender& sender);
    void BlockPlayer(const net::RpcSender& sender);
    void ShowPlayer(const net::RpcSender& sender);
    void Hejie_Bupingbi(const net::RpcSender& sender);
    void I_Got_Vote_Invite(const std::string& voterName, const std::string& kickName,
                           const std::string& reason, const net::RpcSender& sender);
    void registerRequestCalls();
    // Releases this body's hook when it holds one of `userId`'s characters.
    void releaseHookOn(const std::string& userId);

    // Calls into parts built on their own: the room's chat, and, each through its small
    // interface, the creatures, the land mine, the community links and the custom looks (see
    // their folders); without that part a call does nothing.
    void Leavedog();
    void DileiBoom(GameObject& mine);
    void announceInRoomChat(const std::string& channel, const std::string& message);
    void openVotePage();
    void FenshenLeavedog();
    void loadcustomcharacterfromsaving(const std::string& fileName);
    void loadcustomchuizifromsaving(const std::string& fileName);

    // The only ways the hook's status and the character's status change.
    void setHookStatus(Gouzi_Status status);
    void setStatus(Player_Status status);

    // --- Hook and hammer operations
    void Align(int i);
    void Aimline();
    void gouzishenchu();
    void MygouNone();
    void Mygouzishechu();
    void mygouzisuohui();
    void MygouzhuQiang();
    void MygouzhuJuese();
    void MygouzhuOBJ();
    void Kuilei_MygouNone();
    void Kuilei_Mygouzishechu();
    void Kuilei_mygouzisuohui();
    void Kuilei_MygouzhuQiang();
    void Kuilei_MygouzhuJuese();
    void Kuilei_MygouzhuDaoju();
    void HammerHold();
    void HoldMyHammer();  // remote-call handler
    void HammerOff();
    void HelpPressedOff();
    void onApplicationPause(bool paused) override;
    // Binds the hook's and the hammer's remote calls (from awake).
    void registerHookAndHammerCalls();

    // The platform parts this character drives (body, colliders, audio, animations, network).
    CharacterPlatform& platform() { return *platform_; }

    // The ice gauge's fill as shown (the frozen display of remote copies reads it as ice_fill).
    float iceGaugeFill() const;

    // True once activation ran (every copy, owned or remote).
    bool activated() const { return activated_; }

  private:
    // Activation, physics step parts and their pieces.
    void activate();
    void stepEveryCopy();
    void stepRemote();
    void stepOwned();
    void cloneShowAndHide();
    void groundCheckStep();
    void groundDrift();
    void labelOrientation();
    void applyFacing();
    void emojiDisplay();
    void bodyPicture();
    void thornDropEnd();
    void remoteIdleAndBlocked();
    void remoteHitReaction();
    void remoteStatusDisplay();
    void exitAndGravity();
    void sizeRecovery();
    void walkingSound();
    void MyJump();
    void controlSpeed();
    void feetAnimations(bool owned);
    void moveSwitchButton();
    void cameraStep();
    void dongzuoornot();
    bool ownerBlocked() const;
    void setPartsColor(Color c);
    void hideSplashAndGauge();
    void stopFeetAndHammer();
    PlayerController* heldCharacter() const;

    // Steps of the character's parts, each called at its place in the loops so the order is
    // fixed.
    void hookAnchorUpkeep();
    void hammerHoldTimer();
    void burningCountdown();
    void shockCountdown();
    void Hammer();
    void aimLineAndHookDisplay();
    void hookChecksAndLineCollider();
    void hookStep();
    void drowningRecoveryCountdown();
    void hookSpringAndRelease();
    void Gouzi();
    void deathCountdownAndRevival();
    void hookSetUp();
    void applyLookFromProperties(bool owned);
    void releaseHookOnDestroy();
    // Bonds: the gesture lock, the body shown or hidden, the figure's clip, the joint removal.
    void gestureStart(float lockSeconds);
    void playGesture(int child, const char* clip, float lockSeconds);
    void Moveableagain(float time);
    void showBody(bool shown);
    void mergeWith(const std::string& coliuserid, bool colliisbenti, Rigidbody2D* other);
    void removeMergeJoints(bool touchIndicators);

    std::unique_ptr<CharacterPlatform> platform_;
    bool activated_ = false;
};

}  // namespace hh
