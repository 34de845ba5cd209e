#pragma once

#include <string>
#include <vector>

namespace hh {

// The player's own painted body and hammer ("chui zi") pictures.
struct CharacterCustomLookState {
    bool usecustomcharacter = false;
    bool usecustomchuizi = false;
    bool Customskinloaded = false;               // the owned copy has applied its body picture
    bool Customchuiziloaded = false;             // ... and its hammer picture
    std::string My_CustomSkin, My_CustomChuizi;  // the encoded pictures
    std::vector<std::string> splitstring, splitstring_Chuizi;  // their pieces
    bool skinlocked = false;
    bool chuizilocked = false;
};

}  // namespace hh
