#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {
class SpriteRenderer;
struct Sprite;
}  // namespace hh

namespace hh::editor {

// Tiles a small sprite three by three into one 192 x 192 sprite (the editor's grid background).
class sdasdsa : public Component {
    HH_COMPONENT(sdasdsa)
  public:
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // The merged sprite, or null when the source has no sprite.
    std::shared_ptr<Sprite> MergeTex(SpriteRenderer& source) const;

    Ref<SpriteRenderer> texs;
    Ref<SpriteRenderer> ssss;
    int32_t width = 64;
    int32_t height = 64;
};

}  // namespace hh::editor
