#pragma once

namespace hh {

class ComponentTypes;

void registerChatComponents(ComponentTypes& types);

}  // namespace hh
