#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hh {

// A controller of the login scene whose operations buttons call by name, as the scene wires
// them ("Connect" with "1", "left", "NotNoticeAnyMore" ...).
class LoginActions {
  public:
    virtual ~LoginActions() = default;
    // False when the controller has no operation of that name.
    virtual bool runAction(std::string_view name, const std::string& argument) = 0;
};

// A controller's table of operations: one row per name.
template <class T>
struct ActionTable {
    using Row = std::pair<std::string_view, std::function<void(T&, const std::string&)>>;
    std::vector<Row> rows;

    bool run(T& target, std::string_view name, const std::string& argument) const {
        for (const auto& [n, fn] : rows)
            if (n == name) {
                fn(target, argument);
                return true;
            }
        return false;
    }
};

}  // namespace hh
