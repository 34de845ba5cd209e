/*
 * Measures properties by encoding them and checks a change against a budget. The change is applied
 * to a copy first, so what counts is the state afterwards and the current map stays as it was.
 */
#include "PropertyLimits.h"

#include <algorithm>

#include "platform/net/protocol/ValueCodec.h"

namespace hh::realtime {

namespace {

size_t entryBytes(const std::string& key, const net::Value& value) {
    std::string encoded;
    net::encodeValue(value, encoded);
    return key.size() + encoded.size();
}

}  // namespace

size_t propertyBytes(const net::PropertyMap& map) {
    size_t total = 0;
    for (const auto& [k, v] : map) total += entryBytes(k, v);
    return total;
}

size_t propertyBytes(const net::PropertyMap& map, const std::vector<std::string>& keys) {
    size_t total = 0;
    // A key listed twice is counted twice; one the map lacks adds nothing.
    for (const auto& key : keys)
        if (auto it = map.find(key); it != map.end()) total += entryBytes(key, it->second);
    return total;
}

// With maxKeys 2, a map of a and b and a change that removes a and adds c, the result holds b and
// c and passes. An oversized value ends the check at once, so callers use `merged` only after an
// empty return.
std::string checkProperties(const net::PropertyMap& current, const net::PropertyMap& changes,
                            const PropertyBudget& budget, net::PropertyMap& merged) {
    merged = current;
    for (const auto& [k, v] : changes) {
        if (v.isNull()) {
            merged.erase(k);
            continue;
        }
        // The key is cut to 64 characters in the message because its own length may be what broke
        // the limit.
        if (entryBytes(k, v) > budget.maxValueBytes)
            return "property " + k.substr(0, 64) + " is over " +
                   std::to_string(budget.maxValueBytes) + " bytes";
        merged.insert_or_assign(k, v);
    }
    if (merged.size() > budget.maxKeys)
        return "more than " + std::to_string(budget.maxKeys) + " properties";
    if (propertyBytes(merged) > budget.maxTotalBytes)
        return "properties over " + std::to_string(budget.maxTotalBytes) + " bytes in all";
    return {};
}

}  // namespace hh::realtime
