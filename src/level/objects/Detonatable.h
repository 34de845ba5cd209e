#pragma once

namespace hh {

// Something a blast near it sets off, such as the land mine that threw a character.
class Detonatable {
  public:
    virtual ~Detonatable() = default;
    virtual void Boom() = 0;
};

}  // namespace hh
