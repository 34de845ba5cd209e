#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/protocol/Value.h"

namespace hh::realtime {

struct PropertyBudget {
    uint32_t maxKeys;
    uint32_t maxValueBytes;
    uint32_t maxTotalBytes;
};

// Encoded bytes of the map's keys and values.
size_t propertyBytes(const net::PropertyMap& map);
// Encoded bytes of the keys of `keys` the map holds, with their values.
size_t propertyBytes(const net::PropertyMap& map, const std::vector<std::string>& keys);

// What is wrong with `current` after `changes` (null values remove) under the budget; empty
// when it fits. `merged` receives the result either way.
std::string checkProperties(const net::PropertyMap& current, const net::PropertyMap& changes,
                            const PropertyBudget& budget, net::PropertyMap& merged);

}  // namespace hh::realtime
