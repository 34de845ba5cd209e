// The character's declared fields: template values in content files, state in dumps.
#include "character/model/PlayerController.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace hh {

// Hands the character's fields one by one to a visitor, each with a name string equal to the
// member's name, so a single list serves whatever the visitor does with them. The fields are
// visited in the order written here, grouped by the part of the character that uses them. A member
// left out is not seen by the visitor; Mycam, for one, is absent, and cameraStep looks the camera
// up again when it is empty.
void PlayerController::visitFields(FieldVisitor& v) {
    // Identity and pairing.
    v.field("IsBenti", IsBenti);
    // The clone's way back to its main body; ownerBlocked follows it to read the blocked flag kept
    // there.
    v.field("First_player", First_player);
    // The main body's way to its clone. It may be empty, so users test it first.
    v.field("Second_player", Second_player);
    // Marks which of the two bodies takes input: the owned copy walks, jumps and moves the camera
    // only while this is set.
    v.field("Is_Actived", Is_Actived);
    // The wanted state of the clone, true for shown. cloneShowAndHide makes the object match it.
    v.field("FenshenDakai", FenshenDakai);
    v.field("PlayerIDinRoom", PlayerIDinRoom);
    v.field("My_UserID", My_UserID);
    v.field("RandomID", RandomID);
    // Holds the RandomID of the hooked character, which heldCharacter looks for among the players.
    v.field("TargetID", TargetID);
    v.field("NickName", NickName);
    v.field("personalinfo", personalinfo);
    v.field("isblocked", isblocked);
    // While set, gravity is 0 and the active body shows the success panel in place of the walking
    // buttons.
    v.field("Out_Game", Out_Game);
    v.field("guankaname", guankaname);
    v.field("My_Score_In_This_Level", My_Score_In_This_Level);

    // Movement and jumping.
    v.field("speedx", speedx);
    v.field("speedy", speedy);
    // The sign decides the facing; zero leaves the last facing as it was.
    v.field("myspeedx", myspeedx);
    v.field("myspeedy", myspeedy);
    // True means mirrored, which applyFacing writes as a negative x scale.
    v.field("FaceDirection", FaceDirection);
    // The owner's size without a sign: 0.7 gives an x scale of 0.7 or -0.7 depending on
    // FaceDirection.
    v.field("originalx", originalx);
    v.field("changesizeoriginalx", changesizeoriginalx);
    v.field("countforsizechangeback", countforsizechangeback);
    v.field("groundCheck", groundCheck);
    v.field("ground", ground);
    v.field("isGround", isGround);
    v.field("jumpCount", jumpCount);
    v.field("jumpPressed", jumpPressed);
    v.field("InfiniteJump", InfiniteJump);
    v.field("Region_Jumpcount", Region_Jumpcount);
    v.field("OfferJump", OfferJump);
    // Reverses gravity from 4 to -4 and makes the ground probe look upward.
    v.field("fanzhongli", fanzhongli);
    v.field("InWind", InWind);
    v.field("MushroomEnter", MushroomEnter);
    v.field("MushPushed", MushPushed);
    v.field("Moveable", Moveable);
    v.field("Touchaccount", Touchaccount);

    // Look.
    v.field("character_has_foot", character_has_foot);
    v.field("my_sprite", my_sprite);
    // Empty for looks without feet, so colour checks fall back on my_sprite or skip it.
    v.field("my_frontfootcolor", my_frontfootcolor);
    v.field("my_backfootcolor", my_backfootcolor);
    v.field("my_hammercolor", my_hammercolor);
    v.field("Active_sprite", Active_sprite);
    v.field("NotActive_sprite", NotActive_sprite);
    v.field("Dizz_sprite", Dizz_sprite);
    v.field("FrontFootAnimation", FrontFootAnimation);
    v.field("BackFootAnimation", BackFootAnimation);
    v.field("HammerAnimation", HammerAnimation);
    v.field("Shadow", Shadow);
    v.field("hammershadow", hammershadow);
    v.field("DrunkCharacter", DrunkCharacter);
    v.field("Split_WaterParent", Split_WaterParent);
    v.field("watercollider", watercollider);
    v.field("BeHit_Spliwater", BeHit_Spliwater);
    v.field("Stick_Parent", Stick_Parent);
    v.field("cianimation", cianimation);
    // Child indexes of Stick_Parent, refilled from 0 upward when a thorn drop ends.
    v.field("ci", ci);
    // True from the start of the thorn animation until thornDropEnd sees it finished; a new hit
    // does not restart it meanwhile.
    v.field("CianimtionBofang", CianimtionBofang);
    v.field("Emoji_Obj", Emoji_Obj);
    // On the owner a 2.5 second sequence clears this; remote copies hide the emoji when they see
    // it false.
    v.field("Emoji_Pressed", Emoji_Pressed);
    v.field("Dongzuo_Obj", Dongzuo_Obj);
    // While set, a living remote copy leaves a disabled body renderer disabled.
    v.field("Dongzuo_Pressed", Dongzuo_Pressed);
    v.field("My_ChatonCharacter", My_ChatonCharacter);
    // Counts physics steps up to the bubble's limit, so setting it back to 0 gives the bubble its
    // full time again.
    v.field("chat_displaytime", chat_displaytime);
    v.field("light", light);
    v.field("Mat", Mat);
    v.field("Shipin_UI", Shipin_UI);
    v.field("Mask", Mask);

    // Audio.
    v.field("audioplayer2", audioplayer2);
    v.field("walk", walk);
    v.field("jump", jump);
    v.field("hammerwave", hammerwave);
    v.field("hammerattack", hammerattack);
    v.field("gouzhuqiang", gouzhuqiang);
    v.field("gouzhustone", gouzhustone);
    v.field("gouzhujuese", gouzhujuese);
    v.field("help", help);
    v.field("split_water", split_water);
    v.field("Big_water", Big_water);
    v.field("smoke_audio", smoke_audio);
    v.field("iswalking", iswalking);

    // Status.
    v.field("My_Character", My_Character);
    v.field("death", death);
    v.field("deathtime", deathtime);
    v.field("HitRespawn", HitRespawn);
    // Within Dizz, separates spitting water (true) from the drowned look (false).
    v.field("recover", recover);
    v.field("OriginalRecovertime", OriginalRecovertime);
    v.field("recovertime", recovertime);
    v.field("On_Fire", On_Fire);
    v.field("fire_time", fire_time);
    v.field("myFire_Time", myFire_Time);
    v.field("Fire", Fire);
    v.field("smoke", smoke);
    v.field("be_elected", be_elected);
    v.field("elect_time", elect_time);
    v.field("Electricity", Electricity);
    v.field("beIced", beIced);
    v.field("ice", ice);
    v.field("ice_Image", ice_Image);
    v.field("icecolli", icecolli);
    // Copied to the ice_Image gauge on remote copies when the two differ.
    v.field("ice_fill", ice_fill);
    v.field("beHammered", beHammered);
    v.field("beBoomed", beBoomed);
    // Remembers that the current hit has been sounded; it is reset when beHammered goes false.
    v.field("HammAudioplayed", HammAudioplayed);
    v.field("chongsheng", chongsheng);
    v.field("Sunyi", Sunyi);
    v.field("SenlinZongHuoSai_OnFire", SenlinZongHuoSai_OnFire);
    // When set, a remote body keeps following the stream even if the local level is in slow
    // motion.
    v.field("Zidan_Time", Zidan_Time);
    v.field("characterarrived", characterarrived);
    v.field("allbodies", allbodies);
    v.field("deadmovingobj", deadmovingobj);
    v.field("Pose_Result", Pose_Result);
    v.field("tangguo_arrived", tangguo_arrived);
    v.field("youbao", youbao);
    v.field("youjian", youjian);
    v.field("speeduponvehicle", speeduponvehicle);

    // Hook.
    v.field("Mygouzi_Status", Mygouzi_Status);
    v.field("gouziLength", gouziLength);
    // The aim line's renderer is switched to equal this flag.
    v.field("AimAlready", AimAlready);
    v.field("AimTouchID", AimTouchID);
    v.field("button_Center", button_Center);
    v.field("Gouzi_Circle", Gouzi_Circle);
    v.field("AimlineEndPosition_UI", AimlineEndPosition_UI);
    v.field("AimlineEndPosition_Screen", AimlineEndPosition_Screen);
    v.field("Mymask", Mymask);
    v.field("LR", LR);
    v.field("MyGouzi", MyGouzi);
    v.field("tempV2", tempV2);
    v.field("gouzidian", gouzidian);
    v.field("gouziyidongdian", gouziyidongdian);
    v.field("Archorpoint", Archorpoint);
    // How many hooks hold this character. Hiding a clone that holds it takes one away, and showing
    // a clone starts its own count at 0.
    v.field("connectedmeamount", connectedmeamount);
    v.field("FrequencyChange", FrequencyChange);
    v.field("gouzhudewutitag_ForKuilei", gouzhudewutitag_ForKuilei);
    v.field("connectedtoMovingOBJ", connectedtoMovingOBJ);
    v.field("moveobjname", moveobjname);
    v.field("moveobjParentname", moveobjParentname);
    v.field("connecttoGouOBJ", connecttoGouOBJ);
    v.field("GouOBJID", GouOBJID);
    v.field("GoupersonalOBJID", GoupersonalOBJID);
    v.field("GouOBJ_Anchor", GouOBJ_Anchor);
    v.field("target", target);
    v.field("Zhadanqu", Zhadanqu);
    v.field("zhadan_touzhi", zhadan_touzhi);

    // Hammer.
    v.field("Hammerpower", Hammerpower);
    v.field("HammerObj", HammerObj);
    v.field("Hammer_Pressed", Hammer_Pressed);
    v.field("Hammer_Start_Hold", Hammer_Start_Hold);
    v.field("Hammer_Hold_Time", Hammer_Hold_Time);
    // Holds back the hammer swing while true.
    v.field("helppressed", helppressed);
    v.field("helpsignal", helpsignal);

    // Bonds and creatures.
    v.field("hetizhong", hetizhong);
    // Index into the UI manager's Dogs, tested against both ends before use.
    v.field("dogdeid", dogdeid);
    v.field("bebitbydog", bebitbydog);

    // Custom looks.
    v.field("usecustomcharacter", usecustomcharacter);
    v.field("usecustomchuizi", usecustomchuizi);
    // The owner's clone is not hidden until this is true.
    v.field("Customskinloaded", Customskinloaded);
    v.field("Customchuiziloaded", Customchuiziloaded);
    v.field("My_CustomSkin", My_CustomSkin);
    v.field("My_CustomChuizi", My_CustomChuizi);
    v.field("splitstring", splitstring);
    v.field("splitstring_Chuizi", splitstring_Chuizi);
    v.field("skinlocked", skinlocked);
    v.field("chuizilocked", chuizilocked);
}

}  // namespace hh
