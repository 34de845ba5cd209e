#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace hh {

class PlayerController;
class UIManager;
class TextMesh;
class GameObject;

// Who the character is: which of its player's two bodies, whether it is steered, its owner.
struct CharacterIdentity {
    bool IsBenti = true;                  // the main body ("ben ti"); false on the clone
    Ref<PlayerController> First_player;   // the main body of this player
    Ref<PlayerController> Second_player;  // the clone of this player
    bool Is_Actived = false;              // the body under the player's control
    bool FenshenDakai = false;            // the clone ("fen shen") is open
    int PlayerIDinRoom = 0;               // the owner's actor number
    std::string My_UserID;                // the owner's user id
    std::string RandomID = "-10000";      // identifies this character as a hook target
    std::string TargetID = "-10000";      // RandomID of the character this one's hook holds
    Ref<hh::UIManager> UIManager;         // the level's board
    Ref<TextMesh> NickName;
    Ref<GameObject> personalinfo;           // child 1 is the merge marker
    bool isblocked = false;                 // the local player blocked this character's owner
    bool Out_Game = false;                  // left the level through an exit zone
    std::string guankaname = "GuankaName";  // the level's ("guan ka") key for saved progress
    int My_Score_In_This_Level = 99999;     // best time of this level on this device
};

}  // namespace hh
