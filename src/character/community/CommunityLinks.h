#pragma once

namespace hh {

// The community links, as the character's reactions reach them (the voting sign). Not built
// yet: that part will put a component implementing this in the level; until then the call
// does nothing.
class CommunityLinks {
  public:
    virtual ~CommunityLinks() = default;
    virtual void openVotePage() = 0;
};

}  // namespace hh
