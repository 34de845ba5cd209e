/*
 * Lends the HUD's widgets to the level board, then passes each change of the volume slider on to
 * the board's audiochange().
 */
#include "HudBinding.h"

#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "room/board/UIManager.h"

namespace hh {

void HudBinding::start() {
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    board->adoptMissing(widgets);
    // Read only after adoptMissing(), since the slider may be one that the HUD has just supplied.
    Slider* slider = board->audioslider ? board->audioslider->getComponent<Slider>() : nullptr;
    if (!slider) return;
    slider_ = slider;
    Ref<UIManager> ref(board);
    changed_ = slider->onValueChanged.addListener([ref](float) {
        if (UIManager* m = ref.get()) m->audiochange();
    });
}

void HudBinding::onDestroy() {
    if (Slider* slider = slider_.get()) slider->onValueChanged.removeListener(changed_);
}

}  // namespace hh
