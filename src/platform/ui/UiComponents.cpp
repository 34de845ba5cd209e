/*
 * Registers the listed interface components in the table of component types, which makes them
 * nameable in content. A new one needs its own line in registerUiComponents, or content files
 * cannot name it.
 */
#include "UiComponents.h"

#include "Button.h"
#include "Canvas.h"
#include "InputField.h"
#include "Notice.h"
#include "RawImage.h"
#include "RectTransform.h"
#include "ScrollList.h"
#include "Slider.h"
#include "Toggle.h"
#include "UiImage.h"
#include "UiText.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerUiComponents(ComponentTypes& types) {
    types.add<Button>();
    types.add<Canvas>();
    types.add<InputField>();
    types.add<Notice>();
    types.add<RawImage>();
    types.add<RectTransform>();
    types.add<ScrollList>();
    types.add<Slider>();
    types.add<Toggle>();
    types.add<UiImage>();
    types.add<UiText>();
}

}  // namespace hh
