#pragma once

#include <memory>
#include <string>

#include "LevelPack.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh::editor {
class EditorLevel;
}
namespace hh::customlevel {
class LevelLook;
}

namespace hh {

// On the scene a custom room plays: when the scene wakes, the level the room carries is unpacked,
// held to the editor's damage rules and built by the editor's test-play builder, shown as the
// editor shows it (LevelLook), before the board brings anyone in. The scene's start point moves to
// the level's, the fireworks to its end point. A room whose level cannot be played is left, with
// the reason shown in the lobby; the board is switched off first, so nobody is brought in.
// Nothing received is written anywhere: the level lives in this scene alone.
class CustomLevel : public Component {
    HH_COMPONENT(CustomLevel)
  public:
    CustomLevel();
    ~CustomLevel() override;

    Ref<GameObject> StartPoint;
    Ref<GameObject> Fireworks;
    Ref<GameObject> board;  // the level board's object

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void frameStep() override;
    void afterFrame() override;

    customlevel::Refusal refusal() const { return refusal_; }
    // The built level (null when refused) and the level it was built from.
    GameObject* playLevel() const { return root_.get(); }
    const editor::EditorLevel& level() const { return *level_; }
    const customlevel::LevelLook& look() const { return *look_; }
    const std::string& levelName() const { return name_; }

    // The stored best time and checkpoint of this scene belong to the last custom level played:
    // kept under this key with its fingerprint, dropped when another level is played.
    static constexpr const char* kPlayedKey = "自定义关卡Played";

  private:
    customlevel::Refusal build(std::string& detail);
    void refuse(customlevel::Refusal refusal, const std::string& detail);
    void forgetOtherLevelsProgress(const std::string& fingerprint);

    std::unique_ptr<editor::EditorLevel> level_;
    std::unique_ptr<customlevel::LevelLook> look_;
    std::string name_;
    Ref<GameObject> root_;
    customlevel::Refusal refusal_ = customlevel::Refusal::None;
    bool leaving_ = false;
};

}  // namespace hh
