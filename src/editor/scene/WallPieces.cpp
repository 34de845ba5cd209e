#include "WallPieces.h"

#include <algorithm>

#include "SpriteSwitch.h"
#include "platform/core/Random.h"

namespace hh::editor {

PieceChoice choosePiece(bool above, bool below, bool right, bool left) {
    // Looked at above, below, right, left: the piece is the one of the last neighbour found.
    int piece = 0;
    if (above) piece = SpriteSwitch::kLastPiece;
    if (below) piece = SpriteSwitch::kFirstPiece;
    if (right) piece = SpriteSwitch::kLastPiece;
    if (left) piece = SpriteSwitch::kFirstPiece;
    const int horizontal = int(right) + int(left);
    const int vertical = int(above) + int(below);
    if (horizontal == 0 && vertical > 0) return {1, vertical == 2 ? -1 : piece};
    return {0, horizontal == 0 ? 0 : horizontal == 2 ? -1 : piece};
}

bool showPiece(TileLook& look, const TileSets& sets, PieceChoice choice, Random& random) {
    const int id = choice.set;
    if (id < 0 || id >= static_cast<int>(sets.sprites.size()) || sets.sprites[id].empty())
        return false;
    const int size = static_cast<int>(sets.sprites[id].size());
    if (choice.index != -1) {
        look.set = static_cast<int8_t>(id);
        look.sprite = static_cast<int16_t>(std::min(choice.index, size - 1));
        // Without this a piece that was a middle once would keep its end sprite when it
        // becomes a middle of the same run again.
        look.decorationShown = false;
        look.indexTemp = -1;
        return true;
    }
    if (id == look.indexTemp) return true;
    look.decorationShown = false;
    look.indexTemp = static_cast<int8_t>(id);
    look.set = static_cast<int8_t>(id);
    // Content with fewer than four pieces has no middle range; its second piece stands in.
    look.sprite =
        static_cast<int16_t>(size >= 4 ? random.range(2, size - 1) : std::min(1, size - 1));
    if (sets.decorateSprites.empty() || random.range(0, 4) != 0) return true;
    if (id >= sets.decorationChildren) return true;
    look.decorationShown = true;
    look.decorationSprite =
        static_cast<int16_t>(random.range(0, static_cast<int>(sets.decorateSprites.size())));
    return true;
}

}  // namespace hh::editor
