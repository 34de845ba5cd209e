#include "DesktopControls.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// A key does what its on-screen button would do at that moment: nothing while the button is
// hidden (the switch while the clone is closed, walking after the finish, any control in the
// free camera). A level without that button leaves the key free.
bool usable(const Ref<GameObject>& button) {
    const GameObject* b = button.get();
    return !b || b->activeInHierarchy();
}

}  // namespace

void DesktopControls::frameStep() {
    auto* input = world().findService<Input>();
    UIManager* board = UIManager::Instance(world());
    if (!input || !board) return;

    // Keys typed into a text field (the chat) are text, not controls.
    bool typing = input->textInputWanted();
    auto held = [&](Key a, Key b) { return !typing && (input->getKey(a) || input->getKey(b)); };
    int direction = 0;
    if (held(Key::Left, Key::A) && usable(board->Left_Button))
        direction = -1;
    else if (held(Key::Right, Key::D) && usable(board->Right_Button))
        direction = 1;
    else if (held(Key::Up, Key::W))
        direction = 2;
    else if (held(Key::Down, Key::S))
        direction = -2;

    // Like a held button: pressed once, released once; a held key keeps its command.
    if (direction != heldDirection_) {
        board->none();
        switch (direction) {
            case -1:
                board->left();
                break;
            case 1:
                board->right();
                break;
            case 2:
                board->up();
                break;
            case -2:
                board->down();
                break;
            default:
                break;
        }
        heldDirection_ = direction;
    }
    if (typing) return;
    if ((input->getKeyDown(Key::Space) || input->getKeyDown(Key::K)) && usable(board->Jump_Button))
        board->Jump();
    if (input->getKeyDown(Key::Q) && usable(board->Switch_Button)) board->Switch();
}

}  // namespace hh
