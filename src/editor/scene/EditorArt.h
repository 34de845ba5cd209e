#pragma once

#include <string>
#include <string_view>

namespace hh {
class RenderAssets;
}

namespace hh::editor {

// Placeholder pictures of the editor: one per item template ("editor.<template>"), the wall
// tiling sets ("editor.<template>.h0" … ".h4" for horizontal runs, ".v0" … ".v4" for vertical
// ones), two wall decorations, the selection marker, the grid tile and the palette highlight.
// Painted at run time so the editor works without the generated art folder; a picture already
// registered under one of these names is kept.
void registerEditorArt(RenderAssets& assets);

// The name of a template's own picture.
std::string itemSpriteName(std::string_view templateName);

inline constexpr int kTileSetSize = 5;
inline constexpr const char* kMarkerSprite = "editor.marker";
inline constexpr const char* kGridTileSprite = "editor.grid";
inline constexpr const char* kHighlightSprite = "editor.highlight";

}  // namespace hh::editor
