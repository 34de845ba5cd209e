#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "Material.h"
#include "Sprite.h"
#include "Texture2D.h"
#include "platform/core/World.h"

namespace hh {

// A World's textures, sprites, materials and the font file, by name. Content names sprites
// ("look00.active"); pictures made at run time (painted looks) are registered under a name of
// their own so that dumps and clones keep referring to them.
class RenderAssets : public WorldService {
  public:
    static constexpr const char* kNightMaterial = "Mat_NightSprite";

    explicit RenderAssets(World& world);

    // Every PNG in `folder` becomes a texture and a whole-picture sprite named after the file
    // (without ".png"); an optional "sprites.json" there sets pivots, pixels per unit and cuts
    // more sprites from a texture. Returns how many sprites were added.
    int loadFolder(const std::filesystem::path& folder);

    void addTexture(std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> texture(std::string_view name) const;
    // Names an unnamed sprite ("runtime:N") before registering it.
    void addSprite(std::shared_ptr<Sprite> sprite);
    // Null (with one log line per name) when unknown.
    std::shared_ptr<Sprite> sprite(std::string_view name) const;
    bool hasSprite(std::string_view name) const { return sprites_.count(name) != 0; }
    std::vector<std::string> spriteNames() const;

    void addMaterial(Material material);
    const Material* material(std::string_view name) const;  // null for the default material

    const std::filesystem::path& fontFile() const { return fontFile_; }
    // A file that cannot be read keeps the font found at start (with a log line).
    void setFontFile(std::filesystem::path file);

  private:
    World& world_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, Material, std::less<>> materials_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
    std::filesystem::path fontFile_;
    int nextRuntimeId_ = 1;
};

// The first CJK-capable font file found among the usual Debian locations; empty if none.
// A font with Chinese glyphs: the usual Debian files first, then whatever fontconfig offers.
std::filesystem::path findCjkFont();
// Whatever fontconfig offers for Chinese text, checked to hold the glyphs; empty when none.
std::filesystem::path fontconfigCjkFont();

}  // namespace hh
