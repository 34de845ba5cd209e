#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hh {
class Random;
}

namespace hh::editor {

// The piece of its sprite sets a wall shows for the walls of its own template around it: `set` 0
// for a horizontal run, 1 for a vertical one; `index` 0 for a lone wall, 1 with its neighbour
// below or to the left, SpriteSwitch::kLastPiece with it above or to the right, -1 in the middle.
struct PieceChoice {
    int set = 0;
    int index = 0;
};
PieceChoice choosePiece(bool above, bool below, bool right, bool left);

// What a tiled wall shows: sprite `sprite` of set `set` (-1: none chosen yet, the template's own
// sprite), the set whose middle piece it shows (`indexTemp`, -1 when it is no middle), and
// whether decoration child `indexTemp` is shown with decoration sprite `decorationSprite`.
struct TileLook {
    int8_t set = -1;
    int16_t sprite = -1;
    int8_t indexTemp = -1;
    bool decorationShown = false;
    int16_t decorationSprite = 0;
};

// The sprites a tiling wall chooses from.
struct TileSets {
    std::vector<std::vector<std::string>> sprites;
    std::vector<std::string> decorateSprites;
    int decorationChildren = 0;  // children that can show a decoration, by child index
};

// Shows `choice` as a wall does: an end or lone piece directly; a middle piece of a set picked at
// random when the wall becomes a middle of that set, with a decoration one time in four. False
// when the sets have no such piece (nothing changes).
bool showPiece(TileLook& look, const TileSets& sets, PieceChoice choice, Random& random);

}  // namespace hh::editor
