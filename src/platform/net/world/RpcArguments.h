#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/net/protocol/Value.h"

namespace hh::rpcargs {

template <class T>
T read(const net::Value& v);
template <>
inline bool read<bool>(const net::Value& v) {
    return v.asBool();
}
template <>
inline int32_t read<int32_t>(const net::Value& v) {
    return v.asInt();
}
template <>
inline float read<float>(const net::Value& v) {
    return v.asFloat();
}
template <>
inline std::string read<std::string>(const net::Value& v) {
    return v.asString();
}
template <>
inline std::vector<int32_t> read<std::vector<int32_t>>(const net::Value& v) {
    return v.asIntArray();
}
template <>
inline std::vector<std::string> read<std::vector<std::string>>(const net::Value& v) {
    return v.asStringArray();
}

inline net::Value write(bool b) {
    return net::Value(b);
}
inline net::Value write(int32_t i) {
    return net::Value(i);
}
inline net::Value write(float f) {
    return net::Value(f);
}
inline net::Value write(const char* s) {
    return net::Value(s);
}
inline net::Value write(const std::string& s) {
    return net::Value(s);
}
inline net::Value write(const std::vector<int32_t>& a) {
    return net::Value::intArray(a);
}
inline net::Value write(const std::vector<std::string>& a) {
    return net::Value::stringArray(a);
}
inline net::Value write(const net::Value& v) {
    return v;
}

// Calls fn with the arguments converted to its parameter types. A missing argument reads as
// the type's zero. A single string-list parameter takes every argument: a call sent as one
// piece per argument arrives as one array, in order.
template <class... A, class F, size_t... I>
void applyImpl(F& fn, const net::Value::Array& args, std::index_sequence<I...>) {
    static const net::Value kNull;
    fn(read<std::decay_t<A>>(I < args.size() ? args[I] : kNull)...);
}

template <class... A, class F>
void apply(F& fn, const net::Value::Array& args) {
    if constexpr (sizeof...(A) == 1 &&
                  (std::is_same_v<std::decay_t<A>, std::vector<std::string>> && ...)) {
        if (args.size() != 1 || !args[0].isArray()) {
            fn(net::Value(args).asStringArray());
            return;
        }
    }
    applyImpl<A...>(fn, args, std::index_sequence_for<A...>{});
}

}  // namespace hh::rpcargs
