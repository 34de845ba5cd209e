/*
 * Checks the names that one object's components hold, and the animation players that code plays
 * clips on. For each component a FieldReader collects texts and object references through
 * visitFields, and two tables are then applied to them. kNamedFields sends each text to the
 * registry for its kind; playedClips follows a reference to an Animation and compares clip names.
 * Children are not visited, so a caller covers a tree by calling once per object. The world must
 * already offer the sprite, sound and clip services.
 */
#include "NamedAssets.h"

#include <algorithm>
#include <map>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"

namespace hh {
namespace {

// Selects the registry in exists and the word in kindName. A new value needs a case in both:
// without one in exists, each name of that kind would be reported as missing.
enum class Kind { Sprite, Sound, Clip, Template };

// Both texts must match exactly, component against typeName() and field against the name passed by
// visitFields. A misspelt row raises no error; it just checks nothing.
struct NamedField {
    const char* component;
    const char* field;
    Kind kind;
};

// Single texts and lists use the same kind of row, since FieldReader stores both as lists.
// UIManager.character, for example, has each of its entries checked.
constexpr NamedField kNamedFields[] = {
    {"PlayerController", "Active_sprite", Kind::Sprite},
    {"PlayerController", "NotActive_sprite", Kind::Sprite},
    {"PlayerController", "Dizz_sprite", Kind::Sprite},
    {"PlayerController", "walk", Kind::Sound},
    {"PlayerController", "jump", Kind::Sound},
    {"PlayerController", "hammerwave", Kind::Sound},
    {"PlayerController", "hammerattack", Kind::Sound},
    {"PlayerController", "gouzhuqiang", Kind::Sound},
    {"PlayerController", "gouzhustone", Kind::Sound},
    {"PlayerController", "gouzhujuese", Kind::Sound},
    {"PlayerController", "help", Kind::Sound},
    {"PlayerController", "split_water", Kind::Sound},
    {"PlayerController", "Big_water", Kind::Sound},
    {"PlayerController", "smoke_audio", Kind::Sound},
    {"Fire_Control", "smokeaudioclip", Kind::Sound},
    {"huoba", "smokeaudioclip", Kind::Sound},
    {"UIManager", "fireworks_Audioclip", Kind::Sound},
    {"UIManager", "character", Kind::Template},
    {"ChatHud", "panelTemplate", Kind::Template},
    {"InterActiveObj", "AniName1", Kind::Clip},
    {"InterActiveObj", "AniName2", Kind::Clip},
    {"Animation", "clip", Kind::Clip},
    {"SpriteSwitch", "decorateSprites", Kind::Sprite},
};

// Clips the code plays on the animation player a field points at ("" is the component's own
// object). A player without them shows nothing, and a clip that never plays ends at once.
struct PlayedClips {
    const char* component;
    const char* field;
    std::vector<const char*> clips;
};

// The rows own vectors, so this table cannot be constexpr like kNamedFields. It is built on the
// first call and shared by later ones.
const std::vector<PlayedClips>& playedClips() {
    static const std::vector<PlayedClips> table = {
        {"PlayerController", "", {"Beicuo", "beicuo2", "cuoUP", "Pai", "Chui", "arrow1", "arrow2"}},
        {"PlayerController", "cianimation", {"ci", "ci backtonormal"}},
        {"PlayerController", "FrontFootAnimation", {"Foot", "Stand", "jiojio-1"}},
        {"PlayerController", "BackFootAnimation", {"Foot Back", "jiojio-2"}},
        {"PlayerController", "HammerAnimation", {"chuizi", "chuizihuang"}},
        {"PlayerController", "BeHit_Spliwater", {"water_be_Hit"}},
        {"PlayerController", "Electricity", {"electricity"}},
    };
    return table;
}

// Reads a component's text fields and object references by name.
class FieldReader : public FieldVisitor {
  public:
    // The transparent comparator lets the tables' const char* names be looked up without building
    // a std::string.
    std::map<std::string, std::vector<std::string>, std::less<>> texts;
    std::map<std::string, GameObject*, std::less<>> objects;

    // The visitor receives references to the live fields, so the empty bodies also guarantee that
    // a check leaves these values unchanged.
    void field(std::string_view, bool&) override {}
    void field(std::string_view, int32_t&) override {}
    void field(std::string_view, int64_t&) override {}
    void field(std::string_view, float&) override {}
    void field(std::string_view, double&) override {}
    // A single text becomes a list of one, which lets the name check use one loop for both shapes.
    void field(std::string_view name, std::string& v) override { texts[std::string(name)] = {v}; }
    void field(std::string_view, Vec2&) override {}
    void field(std::string_view, Vec3&) override {}
    void field(std::string_view, Color&) override {}
    void field(std::string_view, std::vector<int32_t>&) override {}
    void field(std::string_view, std::vector<float>&) override {}
    void field(std::string_view name, std::vector<std::string>& v) override {
        texts[std::string(name)] = v;
    }
    void field(std::string_view, std::vector<Vec2>&) override {}
    // The setter argument is ignored because fields are only read. A null reference is stored as
    // well, so users of the map must test the pointer after finding the entry.
    void objectField(std::string_view name, GameObject* current,
                     std::function<void(GameObject*)>) override {
        objects[std::string(name)] = current;
    }
    // References in lists are dropped, so a playedClips row that named such a field would be
    // skipped as if the field did not exist.
    void objectListField(std::string_view, std::vector<GameObject*>,
                         std::function<void(std::vector<GameObject*>)>) override {}
};

bool exists(World& world, Kind kind, const std::string& name) {
    switch (kind) {
        case Kind::Sprite:
            return world.service<RenderAssets>().hasSprite(name);
        case Kind::Sound:
            return world.service<AudioSystem>().clip(name) != nullptr;
        case Kind::Clip:
            return world.service<AnimationLibrary>().has(name);
        case Kind::Template:
            return world.templates().has(name);
    }
    // Reached only for a value outside the enum, since each case above returns.
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Sprite:
            return "sprite";
        case Kind::Sound:
            return "sound";
        case Kind::Clip:
            return "animation clip";
        case Kind::Template:
            return "template";
    }
    return "";
}

}  // namespace

std::vector<std::string> checkNamedAssets(World& world, GameObject& object) {
    std::vector<std::string> problems;
    std::string where = object.transform().path();
    for (auto& c : object.components()) {
        FieldReader fields;
        c->visitFields(fields);
        for (const NamedField& rule : kNamedFields) {
            if (c->typeName() != rule.component) continue;
            auto it = fields.texts.find(rule.field);
            if (it == fields.texts.end()) continue;
            // An empty text means that nothing is chosen and is no problem; only a name that is
            // given must exist.
            for (const std::string& name : it->second)
                if (!name.empty() && !exists(world, rule.kind, name))
                    problems.push_back(where + ": " + rule.component + "." + rule.field +
                                       " names no " + kindName(rule.kind) + " " + name);
        }
        for (const PlayedClips& rule : playedClips()) {
            if (c->typeName() != rule.component) continue;
            GameObject* target = &object;
            if (*rule.field) {
                auto it = fields.objects.find(rule.field);
                // An unset reference is skipped without a line. A reference that is set but leads
                // to an object without an Animation is reported below.
                if (it == fields.objects.end() || !it->second) continue;
                target = it->second;
            }
            auto* player = target->getComponent<Animation>();
            std::string label =
                std::string(rule.component) + (*rule.field ? std::string(".") + rule.field : "");
            if (!player) {
                problems.push_back(where + ": " + label + " has no animation player at " +
                                   target->transform().path());
                continue;
            }
            const auto& known = player->clipNames();
            // The names are compared with this player's own list, not with the library. A clip
            // that exists in the library but is not on the player still gives a line such as
            // "PlayerController.HammerAnimation lacks the clip chuizi".
            for (const char* clip : rule.clips)
                if (std::find(known.begin(), known.end(), clip) == known.end())
                    problems.push_back(where + ": " + label + " lacks the clip " + clip);
        }
    }
    return problems;
}

}  // namespace hh
