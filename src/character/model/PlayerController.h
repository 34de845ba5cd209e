#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/model/CharacterEnums.h"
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

// The character: one per character copy in a level. The owned copy reads the controls, runs the
// physics and writes the state stream; remote copies follow the stream and show its display.
class PlayerController : public Component, public StreamObserver {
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

    // --- Identity and pairing
    bool IsBenti = true;
    Ref<PlayerController> First_player;
    Ref<PlayerController> Second_player;
    bool Is_Actived = false;
    bool FenshenDakai = false;
    int PlayerIDinRoom = 0;
    std::string My_UserID;
    std::string RandomID = "-10000";
    std::string TargetID = "-10000";
    Ref<hh::UIManager> UIManager;
    Ref<TextMesh> NickName;
    Ref<GameObject> personalinfo;
    bool isblocked = false;
    bool Out_Game = false;
    std::string guankaname = "GuankaName";
    int My_Score_In_This_Level = 99999;

    // --- Movement and jumping
    float speedx = 6;
    int speedy = 14;
    float myspeedx = 0;
    float myspeedy = 0;
    bool FaceDirection = false;  // true: facing left
    float originalx = 0.35375f;
    float changesizeoriginalx = 0.35375f;
    int countforsizechangeback = 0;
    Ref<GameObject> groundCheck;
    int ground = 0;  // layer mask
    bool isGround = false;
    int jumpCount = 0;
    bool jumpPressed = false;
    bool InfiniteJump = false;
    int Region_Jumpcount = 0;
    bool OfferJump = false;
    bool fanzhongli = false;
    bool InWind = false;
    bool MushroomEnter = false;
    bool MushPushed = false;
    bool Moveable = true;
    int Touchaccount = 0;
    Ref<Camera> Mycam;

    // --- Look
    bool character_has_foot = true;
    Ref<SpriteRenderer> my_sprite;
    Ref<SpriteRenderer> my_frontfootcolor;
    Ref<SpriteRenderer> my_backfootcolor;
    Ref<SpriteRenderer> my_hammercolor;
    std::string Active_sprite, NotActive_sprite, Dizz_sprite;
    Ref<GameObject> FrontFootAnimation, BackFootAnimation, HammerAnimation;
    Ref<GameObject> Shadow, hammershadow;
    Ref<GameObject> DrunkCharacter;
    Ref<GameObject> Split_WaterParent;
    Ref<GameObject> watercollider;
    Ref<GameObject> BeHit_Spliwater;
    Ref<GameObject> Stick_Parent;
    Ref<GameObject> cianimation;
    std::vector<int32_t> ci;
    bool CianimtionBofang = false;
    Ref<GameObject> Emoji_Obj;
    bool Emoji_Pressed = false;
    Ref<GameObject> Dongzuo_Obj;
    bool Dongzuo_Pressed = false;
    Ref<TextMesh> My_ChatonCharacter;
    float chat_displaytime = 140;
    Ref<Light2D> light;
    std::string Mat;
    Ref<GameObject> Shipin_UI;
    Ref<GameObject> Mask;

    // --- Audio
    Ref<GameObject> audioplayer2;  // the hammer object's audio source
    std::string walk, jump, hammerwave, hammerattack, gouzhuqiang, gouzhustone, gouzhujuese, help,
        split_water, Big_water, smoke_audio;
    bool iswalking = false;

    // --- Status
    Player_Status My_Character = Player_Status::Alive;
    bool death = false;
    float deathtime = 0.3f;
    Ref<GameObject> HitRespawn;
    bool recover = false;
    float OriginalRecovertime = 3;
    float recovertime = 3;
    bool On_Fire = false;
    float fire_time = 0;
    int myFire_Time = 4;
    Ref<GameObject> Fire, smoke;
    bool be_elected = false;
    float elect_time = 0;
    Ref<GameObject> Electricity;
    bool beIced = false;
    Ref<GameObject> ice, ice_Image, icecolli;
    float ice_fill = 0;
    bool beHammered = false;
    bool beBoomed = false;
    bool HammAudioplayed = false;
    bool chongsheng = false;
    bool Sunyi = false;
    bool SenlinZongHuoSai_OnFire = false;
    bool Zidan_Time = false;
    bool characterarrived = false;
    std::vector<Ref<GameObject>> allbodies;
    Ref<GameObject> deadmovingobj;

    // --- Hook
    Gouzi_Status Mygouzi_Status = Gouzi_Status::None;
    int gouziLength = 5;
    bool AimAlready = false;
    int AimTouchID = -1;
    Vec2 button_Center;
    Ref<GameObject> Gouzi_Circle;
    Vec2 AimlineEndPosition_UI;
    Vec3 AimlineEndPosition_Screen;
    int Mymask = 0;
    Ref<GameObject> LR;
    Ref<GameObject> MyGouzi;
    std::vector<Vec2> tempV2 = {Vec2{}, Vec2{}};
    Vec3 gouzidian;
    Vec3 gouziyidongdian;
    Ref<GameObject> Archorpoint;
    int connectedmeamount = 0;
    bool FrequencyChange = false;
    std::string gouzhudewutitag_ForKuilei = "none";
    bool connectedtoMovingOBJ = false;
    std::string moveobjname;
    std::string moveobjParentname;
    bool connecttoGouOBJ = false;
    int GouOBJID = 0;
    std::string GoupersonalOBJID;
    bool GoupersonalOBJIDIsNull = true;  // the stream slot carries null
    Vec2 GouOBJ_Anchor;
    Ref<PlayerController> target;
    bool Zhadanqu = false;
    bool zhadan_touzhi = false;

    // --- Hammer
    int Hammerpower = 10;
    Ref<GameObject> HammerObj;
    bool Hammer_Pressed = false;
    bool Hammer_Start_Hold = false;
    float Hammer_Hold_Time = 0;
    bool helppressed = false;
    Ref<GameObject> helpsignal;

    // --- Bonds and creatures
    bool hetizhong = false;
    int dogdeid = -1;
    bool bebitbydog = false;

    // --- Custom looks
    bool usecustomcharacter = false;
    bool usecustomchuizi = false;
    bool Customskinloaded = false;
    bool Customchuiziloaded = false;
    std::string My_CustomSkin, My_CustomChuizi;
    std::vector<std::string> splitstring, splitstring_Chuizi;
    bool skinlocked = false;
    bool chuizilocked = false;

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

    // Binds the remote calls above to the character's networked object (from awake).
    void registerStatusCalls();

    // Shared steps of the reactions.
    void hookRelease();
    void deathSteps(bool makeStatic);
    void endSlowMotion();

    // Operations of parts of the game built elsewhere: gestures, merging, creatures, mines,
    // chat and links.
    void HammerStopDongzuo();
    void clearrela();
    void Paishoustart();
    void WoshouStart();
    void YongbaoStart();
    void KissStart();
    void startrpccontroller();
    void Leavedog();
    void DileiBoom(GameObject& mine);
    void announceInRoomChat(const std::string& channel, const std::string& message);
    void openVotePage();

    // Zone state of the model not declared above.
    Ref<GameObject> Pose_Result;
    Ref<GameObject> tangguo_arrived;
    bool youbao = false;
    bool youjian = false;
    bool speeduponvehicle = false;

    // --- Hook and hammer operations
    // What the aim ray found, kept from aiming until the tip arrives (the thing may move away
    // meanwhile and is still caught at the aim point).
    struct AimHit {
        bool hit = false;
        Ref<Collider2D> collider;
        std::string tag;
        Vec2 point;
    };
    AimHit Myhit;
    Ref<RoomObj> obj;                // the caught object as found on a remote copy
    std::string lastSoughtTargetID;  // a remote copy looks a caught character up once per id
    std::vector<int> buttonFingers;  // fingers that went down outside the aiming area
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

    // Steps that belong to other subsystems of the character. Each is called at its place in
    // the loops so the order is fixed; they do nothing until their behaviour is built.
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
    void FenshenLeavedog();
    void releaseHookOnDestroy();
    void repositionsecondplayer();
    void clearrelaforfenshen();
    void loadcustomcharacterfromsaving(const std::string& fileName);
    void loadcustomchuizifromsaving(const std::string& fileName);

    std::unique_ptr<CharacterPlatform> platform_;
    bool activated_ = false;
};

}  // namespace hh
