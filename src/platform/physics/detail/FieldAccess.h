#pragma once

#include <string_view>

#include "platform/core/FieldVisitor.h"

namespace hh::detail {

// Visits a field through a copy and hands the result to the setter, so that loading content and
// tools that write fields get the same change handling as code calling the setter; dumping calls
// the setter with an unchanged value, which it skips.
template <class T, class Owner, class Setter>
void fieldVia(FieldVisitor& v, std::string_view name, T value, Owner& owner, Setter setter) {
    v.field(name, value);
    (owner.*setter)(std::move(value));
}

}  // namespace hh::detail
