#pragma once

// Typed remote-call descriptors. The code that owns a call declares it once, with its name and
// argument types; its sender and its handler both name that descriptor, so a call sent with
// other arguments than its handler takes does not compile. The calls of one kind of networked
// object are gathered in a CallList, which the start-up check (NetworkView::checkHandlers)
// holds against the handlers a view really has: a listed call without one is reported when
// the object is created, not when the call first goes unanswered.

#include <span>
#include <string_view>
#include <type_traits>

#include "RpcArguments.h"

namespace hh {

template <class... A>
struct RemoteCall {
    std::string_view name;
};

// A call that is sent while the feature that handles it is not built yet.
struct UnbuiltCall {
    std::string_view name;
    std::string_view feature;
};

struct CallList {
    std::string_view owner;                     // names the list in the check's report
    std::span<const std::string_view> handled;  // every copy of the object handles these
    std::span<const UnbuiltCall> notBuiltYet;

    constexpr bool lists(std::string_view name) const {
        for (std::string_view h : handled)
            if (h == name) return true;
        for (const UnbuiltCall& u : notBuiltYet)
            if (u.name == name) return true;
        return false;
    }
};

// The arguments of one call, checked against the descriptor's types and converted to them.
template <class... A, class... Args>
net::Value::Array remoteCallArguments(const RemoteCall<A...>&, const Args&... args) {
    static_assert(sizeof...(Args) == sizeof...(A), "the call takes another number of arguments");
    static_assert((std::is_convertible_v<const Args&, A> && ...),
                  "an argument does not convert to the call's argument type");
    return net::Value::Array{rpcargs::write(static_cast<A>(args))...};
}

template <class F, class... A>
constexpr bool handlesCall(const RemoteCall<A...>&) {
    return std::is_invocable_v<F&, const A&...>;
}

}  // namespace hh
