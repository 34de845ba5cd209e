/*
 * Finds a font with Chinese glyphs and keeps the registries of textures, sprites and materials by
 * name. The constructor picks the font and registers the night material. loadFolder then fills the
 * registries in two passes: first every PNG, then the sprites.json entries, which look up textures
 * by name and so depend on the first pass. Adding under a name already in use replaces the earlier
 * entry.
 */
#include "RenderAssets.h"

#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonRead.h"
#include "platform/image/Png.h"

namespace hh {

std::filesystem::path fontconfigCjkFont() {
    if (!FcInit()) return {};
    std::filesystem::path found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcCharSet* wanted = FcCharSetCreate();
    for (FcChar32 c : {0x4E2Du, 0x6587u, 0x68EEu})  // 中 文 森
        FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // fontconfig returns its closest match even when that font lacks the requested characters, so
    // the match counts only if its own character set contains all of them.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* has = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetIsSubset(wanted, has))
            found = reinterpret_cast<const char*>(file);
        // The file string belongs to the match, so it is copied into found before this call frees
        // it.
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

namespace {

bool readableFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes a missing path count as unreadable instead of throwing.
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), R_OK) == 0;
}

}  // namespace

std::filesystem::path findCjkFont() {
    for (const char* candidate : {
             "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
             "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
             "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
         }) {
        // The list is in order of preference: the first readable file wins, and fontconfig is
        // asked only when none is.
        if (readableFile(candidate)) return candidate;
    }
    return fontconfigCjkFont();
}

RenderAssets::RenderAssets(World& world) : world_(world), fontFile_(findCjkFont()) {
    addMaterial({kNightMaterial, Color::white(), true});
    // A missing font is logged but does not stop construction; the font path just stays empty.
    if (fontFile_.empty())
        world_.log().error(
            "no font with Chinese glyphs is installed: texts will not be drawn (install "
            "fonts-wqy-microhei, or name a font file with --font or the \"font\" setting)");
}

void RenderAssets::setFontFile(std::filesystem::path file) {
    if (readableFile(file)) {
        fontFile_ = std::move(file);
        return;
    }
    world_.log().warning("font " + file.string() + " cannot be read; using " +
                         (fontFile_.empty() ? std::string("none") : fontFile_.string()));
}

namespace {
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& p) {
    auto text = readWholeFile(p);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}
Vec2 vec2Of(const nlohmann::json& j, Vec2 fallback) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    return fallback;
}
}  // namespace

int RenderAssets::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        world_.log().warning("art folder missing: " + folder.string());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the order of loading and of log lines
    // repeatable.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (auto& file : files) {
        auto bytes = readFile(file);
        std::string error;
        auto image = bytes ? decodePng(*bytes, &error) : std::nullopt;
        // The error text stays empty when the file itself could not be read, since only the
        // decoder fills it.
        if (!image) {
            world_.log().warning("unreadable picture " + file.string() + ": " + error);
            continue;
        }
        // Only the last extension goes: "look00.active.png" becomes "look00.active".
        std::string name = file.stem().string();
        auto tex = std::make_shared<Texture2D>(std::move(*image), name);
        addTexture(tex);
        addSprite(Sprite::whole(tex, name));
        // Every decoded picture counts, even one whose sprite replaces another of the same name.
        ++added;
    }
    auto sheet = readFile(folder / "sprites.json");
    // Having no sprites.json is normal, so nothing is logged.
    if (!sheet) return added;
    auto j = parseJsonText(
        std::string_view(reinterpret_cast<const char*>(sheet->data()), sheet->size()));
    if (!j.is_object()) {
        world_.log().warning("sprites.json in " + folder.string() + " is not a JSON object");
        return added;
    }
    for (auto& [name, entry] : j.items()) {
        if (!entry.is_object()) continue;
        // An entry without "texture" uses the texture of its own name, which is how an entry
        // adjusts a picture's whole sprite. Textures from folders loaded earlier can be named too.
        auto tex = texture(jsonString(entry, "texture", name));
        if (!tex) {
            world_.log().warning("sprites.json: no texture for " + name);
            continue;
        }
        // The whole texture is the default; a "rect" that does not have exactly four elements is
        // ignored.
        Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        if (const auto& rect = jsonArray(entry, "rect"); rect.size() == 4)
            r = {float(jsonNumberAt(rect, 0, 0)), float(jsonNumberAt(rect, 1, 0)),
                 float(jsonNumberAt(rect, 2, r.width)), float(jsonNumberAt(rect, 3, r.height))};
        auto s = Sprite::create(tex, r, vec2Of(jsonArray(entry, "pivot"), {0.5f, 0.5f}),
                                float(jsonNumber(entry, "ppu", 100.0)), name);
        if (!s) {
            world_.log().warning("sprites.json: bad rect for " + name);
            continue;
        }
        // Must be asked before addSprite, which makes the name known. Two pictures plus three
        // entries, one of them named after a picture, count as 2 + 2 = 4 on a first load.
        bool fresh = !hasSprite(name);
        addSprite(s);
        added += fresh;
    }
    return added;
}

void RenderAssets::addTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) return;
    // std::move is only a cast here; the pointer is emptied by the assignment, after the key has
    // been read from it.
    textures_[texture->name()] = std::move(texture);
}

std::shared_ptr<Texture2D> RenderAssets::texture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void RenderAssets::addSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // The name is written into the shared sprite itself, so every holder of the pointer sees it.
    // The counter never goes back, so generated numbers do not repeat within one instance.
    if (sprite->name.empty()) sprite->name = "runtime:" + std::to_string(nextRuntimeId_++);
    sprites_[sprite->name] = std::move(sprite);
}

std::shared_ptr<Sprite> RenderAssets::sprite(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // insert reports true only the first time a name is added, which limits the log to one line
    // per name. An empty name returns null silently.
    if (!name.empty() && reportedMissing_.insert(std::string(name)).second)
        world_.log().warning("missing sprite: " + std::string(name));
    return nullptr;
}

std::vector<std::string> RenderAssets::spriteNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

void RenderAssets::addMaterial(Material material) {
    // Replacing a material assigns into the existing map node, so pointers handed out by
    // material() stay valid and show the new values.
    materials_[material.name] = std::move(material);
}

const Material* RenderAssets::material(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace hh
